#pragma once

#include "ui/settings/DurationDialog.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace rz {

class CardButton;
class DataAccess;
class PillButton;
class SettingsController;
class UpdateFlow;
class ValueRow;

// The settings page: the system settings card, today's card, the data card and the about card with the
// update check. A thin view over SettingsController; the update flow belongs to the shell.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(DataAccess& access, UpdateFlow& updates, std::function<void(const QString&)> onNavigate,
                 QWidget* parent = nullptr);
    ~SettingsPage() override;

    SettingsController& controller() { return *m_controller; }
    DurationDialog* durationDialog() const { return m_dialog; }

public Q_SLOTS:
    void openDurationDialog();

private:
    QWidget* systemCard();
    QWidget* todayCard();
    QWidget* dataCard();
    QWidget* aboutCard();
    // A card that leads to another page: badge, title, text, the caller's content, the link at the foot.
    struct LinkCardText {
        QString name, icon, title, text, link;
    };
    CardButton* linkCard(const LinkCardText& text, const QColor& color, const QString& target,
                         const std::function<void(CardButton*, QVBoxLayout*)>& content);
    void refresh();
    void refreshAbout();

    SettingsController* m_controller;
    UpdateFlow& m_updates;
    std::function<void(const QString&)> m_onNavigate;
    ValueRow* m_durationRow = nullptr;
    PillButton* m_sound = nullptr;
    QLabel* m_completed = nullptr;
    QLabel* m_todayLine = nullptr;
    CardButton* m_todayCard = nullptr;
    PillButton* m_check = nullptr;
    PillButton* m_install = nullptr;
    QWidget* m_statusLines = nullptr;
    QVBoxLayout* m_statusLayout = nullptr;
    QPointer<DurationDialog> m_dialog;
};

} // namespace rz
