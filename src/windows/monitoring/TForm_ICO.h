#pragma once
// Floating indicator windows: one small always-on-top window per live value, its digits sized to
// the window. The slots' texts, formats and keys are in tools/monitoring/Indicator_Slots.h.
#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "link/Live_Data.h"
#include "tools/monitoring/Indicator_Slots.h"

class QLabel;
class QFrame;
class QTimer;

namespace comm { struct Live_Values; }

namespace monitoring {

class TabSheet_Oscilloscope;

class TForm_ICO : public QDialog {
    Q_OBJECT
public:
    // The program's window of this class, made with the other windows.
    explicit TForm_ICO(QWidget* parent = nullptr);
    // A slot's floating value window: not the program's window.
    TForm_ICO(int slot, QWidget* parent);

    QFrame* Panel_ICO = nullptr;
    QLabel* Panel_ICO_Dig = nullptr;
    QLabel* Label_ICO_Dig = nullptr;
    QLabel* Label_ICO_OSC = nullptr;
    QLabel* Panel_ICO_Dim = nullptr;
    QLabel* Label_ICO_Dim = nullptr;
    QTimer* Timer_ICO = nullptr;
    int Slot = 0;  // the hidden number label's tag

    // A size the user or the program asks for: kept to the minimum, and a new size starts the
    // one-shot relayout.
    void FormCanResize(int& width, int& height);
    void Timer_ICOTimer();
    // The user closed the window: the slot closes and its keys leave the settings file at once.
    void FormClose();
    void Panel_ICO_DigMouseDown(Qt::MouseButton button);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shared state of the indicator windows; slot n at index n (0 unused).
struct Indicator_State {
    std::array<QPointer<TForm_ICO>, 12> Window{};
    std::array<uint8_t, 12> Open{};
    uint8_t Any_Indicator_Open = 0;
    uint8_t Indicator_Fit_Enabled = 1;
    int Indicator_Current = 1;
    int Indicator_Size_Width = 0, Indicator_Size_Height = 0;
    // The Oscilloscope page whose replay the windows of recorded values show, handed in by
    // whoever makes it; none: no replay is shown.
    QPointer<const TabSheet_Oscilloscope> Replay_Page;
};
Indicator_State& indicator_state();
// Every window deleted and the state as at start, the replay page kept (tests).
void reset_indicator_state();

// The floating value window of an indicator slot (1..11), opened when it is not.
void Show_Indicator(int slot);
// Every open floating value window laid out again after a font or margin change.
void Relayout_Indicators();
void Show_Indicator_Window(int slot);
void Layout_Indicator(int slot);
void Fit_Indicator_Fonts(int slot);
void Show_Indicator_Values(const comm::Live_Values& live);
void Relayout_Indicator_Windows();
// A window's place as stored is its client area, which the window system gives back as it was
// asked for. Its frame (margins, zero while the window system has not framed a window just shown)
// counts only for keeping the whole window on the desktop `area`, and a stored place that comes
// back is a fixed point: saving a window restored from it writes the same values again.
Indicator_Place Indicator_Place_Of(const QRect& client, int size_dig, int size_dim);
QRect Indicator_Client_From(const Indicator_Stored& stored, const QRect& present_client, const QMargins& frame,
                            const QRect& area);
// With the settings file's lists loaded.
void Save_Indicator_Windows();
void Load_Indicator_Windows();

} // namespace monitoring
