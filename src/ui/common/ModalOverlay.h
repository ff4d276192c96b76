#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace rz {

class IconButton;

// A modal dialog drawn inside its window: a dark veil over everything and a white panel in the middle.
// A click on the veil (when allowed) and Esc close it like its "×"; it deletes itself when closed.
// While it is open the keyboard stays inside the panel: Tab and Shift+Tab cycle through its controls,
// no key reaches the page behind, and the control that had the focus before it opened gets it back.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    // host: any widget of the window; the overlay covers that whole window.
    ModalOverlay(QWidget* host, const QString& objectName, int panelWidth, bool closeOnVeil = true);
    ~ModalOverlay() override;

    QWidget* panel() const { return m_panel; }
    QVBoxLayout* body() const { return m_body; }
    // A header row with the title and the "×" button.
    QLabel* addHeader(const QString& title);
    // The "×" button that closes the overlay, for headers of another shape.
    IconButton* makeCloseButton(const QString& objectName);
    // The widget that gets the keyboard focus when the overlay opens.
    void setInitialFocus(QWidget* widget) { m_focus = widget; }
    void setMaximumPanelHeight(int height);
    void open();
    // Fits the panel to its content again (after the content changed).
    void relayout();

public Q_SLOTS:
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();
    void focusInside();
    void keepFocus(QWidget* now);

    QWidget* m_panel;
    QVBoxLayout* m_body;
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_opener;
    QString m_openerName;
    QPointer<QWidget> m_openerRow;
    QPointer<QWidget> m_host;
    QMetaObject::Connection m_focusWatch;
    bool m_closeOnVeil;
    bool m_closing = false;
    int m_maxHeight = 0;
};

} // namespace rz
