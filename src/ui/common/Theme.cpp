#include "ui/common/Theme.h"

#include "core/AppPaths.h"
#include "core/Log.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <future>

#if defined(ROROROZ_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace rz::Theme {

namespace {

std::future<void>& fontConfiguration() {
    static std::future<void> loading;
    return loading;
}

// Qt's font database reads the configuration when it first needs it; loading it twice at once would
// only do the work twice, so the first font waits for the load started ahead.
void awaitFontConfiguration() {
    if (std::future<void>& loading = fontConfiguration(); loading.valid())
        loading.get();
}

} // namespace

void preloadFontConfiguration() {
#if defined(ROROROZ_FONTCONFIG)
    if (!fontConfiguration().valid())
        fontConfiguration() = std::async(std::launch::async, [] { FcInit(); });
#endif
}

QString fontFamily() {
    static const QString family = [] {
        awaitFontConfiguration();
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

QString registerInterfaceFaces(const QString& folder) {
    // Both weights or neither: a bold made by thickening the regular cut would not match the face. The
    // files are named, not listed by a pattern (matching one costs a regular expression's compilation).
    awaitFontConfiguration();
    const QDir dir(folder);
    int registered = 0;
    for (const QString& file :
         {QStringLiteral("RororozUI-Regular.otf"), QStringLiteral("RororozUI-Bold.otf")})
        registered += QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0 ? 1 : 0;
    if (registered < 2) {
        qCWarning(lcUi) << "the interface's face is missing or damaged in" << dir.path()
                        << "- every text is drawn from the full face";
        return QString();
    }
    return QStringLiteral("Rororoz UI SC");
}

QString interfaceFamily() {
    static const QString family = registerInterfaceFaces(assetPath(QStringLiteral("fonts/ui")));
    return family;
}

QFont font(int pixelSize, int weight) {
    QFont f;
    // The interface's own cut first: the texts of the pages come from a face of a few hundred glyphs,
    // which loads quickly and keeps little of the font in memory. Whatever it lacks (what the user typed,
    // names) comes from the full face it was cut from, so every text looks the same.
    if (const QString cut = interfaceFamily(); !cut.isEmpty())
        f.setFamilies({cut, fontFamily()});
    else
        f.setFamily(fontFamily());
    f.setPixelSize(pixelSize);
    // The faces come in two weights: a Medium draws as the Regular, a DemiBold or Black as the Bold. Asked
    // for as such, each size opens one font engine per face instead of one per weight named.
    f.setWeight(weight >= QFont::DemiBold ? QFont::Bold : QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

QString fieldStyleSheet(int radius) {
    return QStringLiteral("QLineEdit{border:1px solid %1;border-radius:%2px;padding:0 %3px;background:white;"
                          "color:%4;}"
                          "QLineEdit:focus{border-color:%5;}"
                          "QLineEdit:disabled{background:#FBF4EC;color:%6;}")
        .arg(border.name())
        .arg(radius)
        .arg(radius >= 12 ? 12 : 8)
        .arg(text.name(), brand.name(), mutedText.name());
}

QScrollArea* verticalScrollArea(QWidget* parent, const QString& objectName) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useSlimScrollBars(scroll);
    return scroll;
}

namespace {

// Gives a scroll bar its slim look when it first shows: most scroll bars of a page never do (their
// content fits), and styling one costs the style sheet machinery's work at the page's start.
class SlimOnFirstShow final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            static const QString sheet = QStringLiteral(
                "QScrollBar:vertical{background:transparent;width:8px;margin:4px 2px 4px 0;}"
                "QScrollBar::handle:vertical{background:#E8CDB2;border-radius:3px;min-height:32px;}"
                "QScrollBar::handle:vertical:hover{background:#D9B08C;}"
                "QScrollBar:horizontal{background:transparent;height:8px;margin:0 4px 2px 4px;}"
                "QScrollBar::handle:horizontal{background:#E8CDB2;border-radius:3px;min-width:32px;}"
                "QScrollBar::add-line,QScrollBar::sub-line{width:0;height:0;}"
                "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}");
            static_cast<QWidget*>(watched)->setStyleSheet(sheet);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void useSlimScrollBars(QAbstractScrollArea* area) {
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
        bar->installEventFilter(new SlimOnFirstShow(bar));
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
