#pragma once

#include "habitat/scene/HabitatView.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace rz {

class DataAccess;
class HabitatController;
class Random;

// The "habitat" page: "加载中..." while the unlocked pets are read, then the garden filling the page
// area with a soft band and the title chip over its top (and, while no pet has hatched, a hint at the
// bottom). Leaving the page discards the scene; coming
// back starts everything afresh.
class HabitatPage : public QWidget {
    Q_OBJECT
public:
    // `random` drives the pets' choices (the system's when null).
    explicit HabitatPage(DataAccess& access, Random* random = nullptr, QWidget* parent = nullptr);
    ~HabitatPage() override;

    HabitatController& controller() { return *m_controller; }
    // The scene, once the pets are known.
    HabitatView* view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showScene();
    void layoutOverlay();

    HabitatController* m_controller;
    Random* m_random;
    QLabel* m_loading;
    QPointer<HabitatView> m_view;
    QWidget* m_band = nullptr;
    QWidget* m_chip = nullptr;
    QWidget* m_hint = nullptr;
};

} // namespace rz
