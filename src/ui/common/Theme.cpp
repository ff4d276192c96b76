#include "ui/common/Theme.h"

#include "core/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace rz::Theme {

QString fontFamily() {
    static const QString family = [] {
        // An installed copy of the same face serves as well and spares parsing two large font files
        // at start-up; the bundled copies are for machines without it.
        const QString installed = QStringLiteral("Noto Sans CJK SC");
        if (QFontDatabase::hasFamily(installed))
            return installed;
        QStringList families;
        const QDir dir(assetPath(QStringLiteral("fonts")));
        const QStringList files =
            dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                          QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id >= 0)
                families += QFontDatabase::applicationFontFamilies(id);
        }
        for (const QString& wanted : {QStringLiteral("Noto Sans SC"), QStringLiteral("Noto Sans CJK SC")}) {
            if (families.contains(wanted) || QFontDatabase::hasFamily(wanted))
                return wanted;
        }
        // Nothing bundled or installed: the name still steers fontconfig to the nearest CJK face.
        return QStringLiteral("Noto Sans CJK SC");
    }();
    return family;
}

QFont font(int pixelSize, int weight) {
    QFont f(fontFamily());
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

void apply(QApplication& app) {
    app.setFont(font(14));
    QPalette p = app.palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, card);
    p.setColor(QPalette::AlternateBase, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Button, card);
    p.setColor(QPalette::PlaceholderText, mutedText);
    p.setColor(QPalette::Highlight, brand);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x3A, 0x2A, 0x22));
    p.setColor(QPalette::ToolTipText, Qt::white);
    app.setPalette(p);
}

} // namespace rz::Theme
