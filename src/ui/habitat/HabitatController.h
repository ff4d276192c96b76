#pragma once

#include "persistence/Records.h"

#include <QByteArray>
#include <QList>
#include <QObject>

namespace rz {

class DataAccess;

// The habitat page's state: it reads the unlocked pets once per visit and hands them to the scene on
// every load of the scene's document. Nothing comes back, and change notices are not followed: the
// pets are those of the moment the page opened.
class HabitatController : public QObject {
    Q_OBJECT
public:
    explicit HabitatController(DataAccess& access, QObject* parent = nullptr);

    // Reads the unlocked pets; a failure is logged and the scene starts with none.
    void load();
    bool isLoading() const { return m_loading; }
    const QList<PetRecord>& pets() const { return m_pets; }
    // Whether an unlocked pet is past the egg stage.
    bool hasHatchedPet() const;

    // The scene's document has loaded once more: returns the init-pets message to post to it.
    QByteArray sceneLoaded();
    int sceneLoads() const { return m_sceneLoads; }

Q_SIGNALS:
    // Loading is over: the page shows the scene.
    void ready();

private:
    DataAccess& m_access;
    bool m_loading = false;
    QList<PetRecord> m_pets;
    int m_sceneLoads = 0;
};

} // namespace rz
