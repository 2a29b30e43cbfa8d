#pragma once
// The window side of the live pass's status block: the controller's status bits carried out on
// the status panel, the sounds, the buttons, the new-car wizard and the saved-data flags.

namespace monitoring {

class TabSheet_General;

// At every live reply, after the engine speed; does nothing without the link or the simulator.
// The General page's gas buttons follow it while the page exists (null: it does not).
void Live_Status_Step(TabSheet_General* general);

} // namespace monitoring
