#pragma once
// The RPM-dependence map's transfer steps, run by the communication programs: the size and the
// block in chunks of at most 64 bytes, both ways, through the List_Protocol's frames.
namespace calibration {

// Actions 68..75.
void Depend_Transfer_Action(int action);
// Condition 209: every byte of the block has gone or come.
bool Depend_Transfer_Complete();
// Condition 210: the block to send is ready; true when the map differs from the last block.
bool Depend_Begin_Write();

} // namespace calibration
