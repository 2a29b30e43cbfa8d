#pragma once
// Many control-state changes in a row shown once (see configuration::Controls_Changed).

namespace configuration {

// The batches living now, and whether a change was said within them.
struct Change_Batch_State {
    int Depth = 0;
    bool Changed = false;
};

// While one lives, Controls_Changed is said once when the outermost ends (if it was said at all)
// instead of at each step: a whole configuration shown at start-up syncs the pages once.
class Controls_Change_Batch {
public:
    Controls_Change_Batch();
    ~Controls_Change_Batch();
    Controls_Change_Batch(const Controls_Change_Batch&) = delete;
    Controls_Change_Batch& operator=(const Controls_Change_Batch&) = delete;
};

} // namespace configuration
