#pragma once

#include "host/HostService.h"

#include <QUrl>

namespace rz {

// Hands web, mail and telephone links to the operating system's default handler. Nothing else is opened.
class LinkOpener final : public HostService {
public:
    QString name() const override { return QStringLiteral("link opener"); }
    static bool isOpenable(const QUrl& url);
    bool open(const QUrl& url) const;
};

} // namespace rz
