#pragma once
// The program object: every layer's state, made in start-up order (core, model, link, tools,
// windows) and dropped in the reverse order. main() owns one; a test takes a fresh program from the
// same object.
#include "core/Core_Layer_State.h"
#include "link/Link_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "tools/Tools_Layer_State.h"
#include "windows/Windows_Layer_State.h"
#include "program/Served_Windows.h"

#include <QMetaObject>
#include <QObject>

#include <optional>
#include <vector>

namespace program {

// Qt polishes every new widget from the event loop. A widget of a window that has not shown is
// polished when the window shows instead: the windows that are built at start and seldom show
// then take no share of a skin's style sheet (its rules and palettes for each control) until then.
class Polish_On_Show : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Drops every layer's state and makes it afresh, as at start-up.
    void Renew();
    Served_Windows& Served() { return Served_; }
    std::vector<QMetaObject::Connection>& Wired_Connections() { return Wired_Connections_; }

private:
    // Members are made top to bottom and dropped bottom to top: the start-up order.
    struct Layers {
        shell::Core_Layer_State Core;
        configuration::Model_Layer_State Model;
        comm::Link_Layer_State Link;
        tools::Tools_Layer_State Tools;
        windows::Windows_Layer_State Windows;
    };
    std::optional<Layers> States;
    // Windows outlive a renewal; so does what the wiring knows of them.
    Served_Windows Served_;
    // The wiring's connections, dropped when it wires again. Their senders live in the states, so
    // after a renewal the record holds only spent handles, which the next wiring drops.
    std::vector<QMetaObject::Connection> Wired_Connections_;
    Polish_On_Show Polish_On_Show_;
};

// The program in place; stops the program when there is none.
Program& program();

} // namespace program
