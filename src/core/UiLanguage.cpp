/*
 * Picks Chinese or English from the desktop's ordered language tags, loads the matching
 * translation files into the application, and formats weekdays, dates and counts to agree with the
 * choice. setUpUiLanguage chooses and hands over to installUiLanguage, which records the outcome
 * in one atomic; the formatting functions read it on each call through uiLanguage or uiLocale.
 * What is stored is the language obtained, not the one asked for, so texts and dates cannot drift
 * apart when the English file fails to load. Loading needs an existing QCoreApplication.
 */
#include "core/UiLanguage.h"

#include "core/AppPaths.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <atomic>

namespace rz {

namespace {

std::atomic<UiLanguage> g_language{UiLanguage::Chinese};

// Matches the bare code or the code followed by '-' or '_': for "en", both "en" and "en_US" match,
// "enm" does not. The size test comes first so that at(language.size()) stays in range.
bool startsWithLanguage(const QString& tag, QLatin1StringView language) {
    return tag.compare(language, Qt::CaseInsensitive) == 0 ||
           (tag.size() > language.size() && tag.startsWith(language, Qt::CaseInsensitive) &&
            (tag.at(language.size()) == u'-' || tag.at(language.size()) == u'_'));
}

bool installTranslator(const QString& file, const QString& directory) {
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // installTranslator takes no ownership, so the application is the parent and deletes the
    // translator at its end; one that fails to load is deleted at once.
    auto* translator = new QTranslator(app);
    if (!translator->load(file, directory)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

UiLanguage chooseUiLanguage(const QStringList& uiLanguages) {
    // Position decides: fr, en-GB, zh-CN gives English, because fr is passed over and en-GB comes
    // before zh-CN.
    for (const QString& tag : uiLanguages) {
        if (startsWithLanguage(tag, QLatin1StringView("zh")))
            return UiLanguage::Chinese;
        if (startsWithLanguage(tag, QLatin1StringView("en")))
            return UiLanguage::English;
    }
    return UiLanguage::Chinese;
}

UiLanguage uiLanguage() {
    return g_language.load(std::memory_order_relaxed);
}

void setUiLanguage(UiLanguage language) {
    g_language.store(language, std::memory_order_relaxed);
}

bool installUiLanguage(UiLanguage language, QtTexts qtTexts) {
    if (language == UiLanguage::English) {
        const QString folder = assetPath(QStringLiteral("i18n"));
        if (installTranslator(QStringLiteral("rororoz_en"), folder)) {
            // Qt's own source texts are English, so qtTexts plays no part on this path.
            setUiLanguage(language);
            return true;
        }
        // Dates and numbers stay with the texts.
        qCWarning(lcHost, "the English translation was not found in %s; the interface stays in Chinese",
                  qPrintable(folder));
        language = UiLanguage::Chinese;
    }
    setUiLanguage(language);
    if (qtTexts == QtTexts::AsTheyAre)
        return true;
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (installTranslator(QStringLiteral("qtbase_zh_CN"), qtTranslations))
        return true;
    qCWarning(lcHost, "Qt's own Chinese translation was not found in %s", qPrintable(qtTranslations));
    return false;
}

UiLanguage setUpUiLanguage(QtTexts qtTexts) {
    // The C/POSIX locale reports itself as the C language: Chinese.
    const QLocale system = QLocale::system();
    const UiLanguage language =
        system.language() == QLocale::C ? UiLanguage::Chinese : chooseUiLanguage(system.uiLanguages());
    installUiLanguage(language, qtTexts);
    // Read back from the stored value, since a failed load may have turned English into Chinese.
    return uiLanguage();
}

QLocale uiLocale() {
    return uiLanguage() == UiLanguage::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                               : QLocale(QLocale::Chinese, QLocale::China);
}

QString weekdayText(int dayOfWeek) {
    // untranslated: the Chinese forms themselves; English dates come from the English locale
    static const char16_t* const chinese[] = {u"周一", u"周二", u"周三", u"周四", u"周五", u"周六", u"周日"};
    // QDate::dayOfWeek() gives 0 for an invalid date; it ends here instead of indexing before the
    // array.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QStringLiteral("—");
    if (uiLanguage() == UiLanguage::English)
        return uiLocale().dayName(dayOfWeek, QLocale::ShortFormat);
    return QString::fromUtf16(chinese[dayOfWeek - 1]);
}

QString monthDayText(const QDate& date) {
    if (uiLanguage() == UiLanguage::English)
        return uiLocale().toString(date, QStringLiteral("MMM d"));
    return QStringLiteral("%1月%2日").arg(date.month()).arg(date.day()); // untranslated: the Chinese form
}

QString monthDayWeekdayText(const QDate& date) {
    if (uiLanguage() == UiLanguage::English)
        return weekdayText(date.dayOfWeek()) + QStringLiteral(", ") + monthDayText(date);
    return monthDayText(date) + weekdayText(date.dayOfWeek());
}

QString fullDateText(const QDate& date) {
    if (uiLanguage() == UiLanguage::English)
        return monthDayWeekdayText(date) + QStringLiteral(", ") + QString::number(date.year());
    // untranslated: the Chinese form
    return QStringLiteral("%1年%2月%3日 ").arg(date.year()).arg(date.month()).arg(date.day()) +
           weekdayText(date.dayOfWeek());
}

QString groupedNumber(qint64 n) {
    QLocale locale = uiLocale();
    // Clears only the flag that would suppress the thousands separator and keeps the locale's
    // other number options.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(n);
}

} // namespace rz
