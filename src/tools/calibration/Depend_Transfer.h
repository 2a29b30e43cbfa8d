#pragma once
// The RPM-dependence map's transfer steps, run by the communication programs: the size and the
// block in chunks of at most 64 bytes, both ways, through the List_Protocol's frames.
namespace calibration {

// Where the read from the controller stands between its steps.
struct Depend_Transfer_State {
    // A size the map cannot hold came from the controller, or the read was given up: the read goes
    // on without a frame and leaves the map as it was.
    bool Read_Refused = false;
    // The times the read started again from the size request after a lost chunk.
    int Restarts = 0;
};

// Actions 68..75.
void Depend_Transfer_Action(int action);
// Condition 209: every byte of the block has gone or come.
bool Depend_Transfer_Complete();
// Condition 210: the block to send is ready; true when the map differs from the last block.
bool Depend_Begin_Write();

} // namespace calibration
