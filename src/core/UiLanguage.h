#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace rz {

// The interface speaks Simplified Chinese (its source texts) or English.
enum class UiLanguage { Chinese, English };

// The desktop's UI languages in order (QLocale::uiLanguages(), which follows LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG): the first Chinese (zh, zh-*) or English (en, en-*) entry decides; neither,
// or the C/POSIX locale, gives Chinese.
UiLanguage chooseUiLanguage(const QStringList& uiLanguages);

// The process's interface language: set once at start, before any window or thread (Chinese until then).
UiLanguage uiLanguage();
void setUiLanguage(UiLanguage language);

// What a program shows besides its own texts: windowed programs show Qt's dialogs and context menus,
// whose texts Qt translates; command-line programs print only their own.
enum class QtTexts { Translated, AsTheyAre };

// Sets the language and loads its translations into the application: ours for English (built from
// translations/ into the assets' i18n folder) and, for windowed programs, Qt's own for the language.
// False when a translation file is missing (logged): without ours the interface stays Chinese, dates
// and numbers included; without Qt's, Qt's texts stay as they are.
bool installUiLanguage(UiLanguage language, QtTexts qtTexts = QtTexts::Translated);
// The language the desktop asks for (the C/POSIX locale gives Chinese), installed as above; returns
// the language the interface speaks.
UiLanguage setUpUiLanguage(QtTexts qtTexts = QtTexts::Translated);

// The interface's dates and numbers (zh_CN or en_US).
QLocale uiLocale();
// "周三" | "Wed" (1 = Monday … 7 = Sunday; anything else "—").
QString weekdayText(int dayOfWeek);
// "5月1日" | "May 1".
QString monthDayText(const QDate& date);
// "5月1日周三" | "Wed, May 1".
QString monthDayWeekdayText(const QDate& date);
// "2026年5月13日 周三" | "Wed, May 13, 2026".
QString fullDateText(const QDate& date);
// A count always grouped by thousands: "1,223" in both languages.
QString groupedNumber(qint64 n);

} // namespace rz
