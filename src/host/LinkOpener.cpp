/*
 * Opens web, mail and telephone links with the desktop's handler; for other schemes, such as file,
 * open() returns false without calling QDesktopServices.
 */
#include "host/LinkOpener.h"

#include <QDesktopServices>

namespace rz {

bool LinkOpener::isOpenable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
                             scheme == QStringLiteral("mailto") || scheme == QStringLiteral("tel"));
}

bool LinkOpener::open(const QUrl& url) const {
    return isOpenable(url) && QDesktopServices::openUrl(url);
}

} // namespace rz
