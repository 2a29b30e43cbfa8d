/*
 * Moves the RPM-dependence map between the model and the controller, one step per call. A write
 * sends the size and then the encoded block in chunks; a read asks for the size, collects the
 * chunks and decodes the block at the end. Position and Block_Length in the shared depend_map()
 * carry the progress, and Depend_Transfer_Complete compares them to end either loop. A write has
 * to start with Depend_Begin_Write, which prepares both and the block. A refused read drops the
 * length to 0, so its remaining steps fall through and the map is kept.
 */
#include "tools/calibration/Depend_Transfer.h"

#include "core/Show_Message.h"
#include "core/Translate.h"
#include "link/Comm_Program.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "model/RPM_Depend_Map.h"
#include "tools/Tools_Layer_State.h"

#include <algorithm>
#include <vector>

namespace calibration {

namespace {

using A = comm::Comm_Action;

constexpr uint8_t Cmd_Write_Size = 0x2E;  // "."
constexpr uint8_t Cmd_Read_Size = 0x2F;   // "/"
constexpr uint8_t Cmd_Write_Chunk = 0x36; // "6"
constexpr int Chunk = 64;

// A lost chunk starts the read again from the size request; a read that loses chunks this many
// times over is given up.
constexpr int Read_Restarts = 3;

Depend_Transfer_State& Depend_Read() { return tools::tools_layer().Depend_Transfer; }

// The size request runs in a time-out's step only when a chunk's reply was lost.
bool Read_Restarted()
{
    const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
    return lp && lp->Interpreter.Reentry_Step;
}

uint8_t Header() { return comm::Protocol_In_Use(); }

void Queue(const std::vector<uint8_t>& frame, uint8_t request_length, uint8_t reply_length)
{
    if (comm::List_Protocol_Class* lp = comm::Active_List_Protocol())
        lp->Queue_Frame(frame, request_length, reply_length);
}

// Bytes of the block from the position that a chunk may carry: at most 64, never past the
// block's length or the buffer.
int Chunk_Room(int wanted)
{
    // A block of 150 bytes goes as 64, 64 and 22, after which the room is 0. The lower bound
    // matters because the result serves as a vector size and a copy length.
    const Depend_Map& m = depend_map();
    const int left = std::min<int>(m.Block_Length, Depend_Block_Capacity) - m.Position;
    return std::clamp(std::min(wanted, left), 0, Chunk);
}

void Refuse_Size(int cols, int rows)
{
    std::string text = shell::Translate_Once("Error_RPM_Map_Size");
    if (text.empty())
        text = "The controller reports an RPM-dependence map of " + std::to_string(cols) + " x " + std::to_string(rows) +
               "; only 2..13 columns and 2..24 rows can be held. The map was kept.";
    else
        text += " " + std::to_string(cols) + " x " + std::to_string(rows);
    shell::Show_Message(shell::Kind_Text, text, 0x0000FF);
}

void Give_Up_Read()
{
    Depend_Map& m = depend_map();
    // The flag stops the later store and chunk steps, and length 0 at position 0 makes
    // Depend_Transfer_Complete true at once, so the program's loop ends.
    Depend_Read().Read_Refused = true;
    m.Block_Length = 0;
    m.Position = 0;
    std::string text = shell::Translate_Once("Error_RPM_Map_Read");
    if (text.empty())
        text = "The RPM-dependence map could not be read whole from the controller: its replies were lost. "
               "The map was kept.";
    shell::Show_Message(shell::Kind_Text, text, 0x0000FF);
}

} // namespace

void Depend_Transfer_Action(int action)
{
    Depend_Map& m = depend_map();
    const comm::State& s = comm::view();
    bool& refused = Depend_Read().Read_Refused;
    int& restarts = Depend_Read().Restarts;
    switch (A(action)) {
    case A::Depend_Next_Chunk_Length:
        // The 3 bytes on top of the data are taken off again in Depend_Send_Chunk, so both steps
        // arrive at the same count.
        comm::list_state().Next_Frame_Length = uint8_t(Chunk_Room(Chunk) + 3);
        break;
    case A::Depend_Send_Size:
        m.Position = 0;
        comm::Mark_CFG_Unsaved(true);
        Queue({Header(), Cmd_Write_Size, m.Depend_Size[0], m.Depend_Size[1]}, 5, 3);
        break;
    case A::Depend_Ask_Size:
        // Three restarts send the request again; the fourth gives up.
        if (!Read_Restarted()) {
            restarts = 0;
        } else if (++restarts > Read_Restarts) {
            // No frame: the program goes on past the read.
            restarts = 0;
            Give_Up_Read();
            break;
        }
        refused = false;
        Queue({Header(), Cmd_Read_Size, Cmd_Read_Size, Cmd_Read_Size}, 5, 5);
        break;
    case A::Depend_Send_Chunk: {
        const int n = Chunk_Room(comm::list_state().Next_Frame_Length - 3);
        std::vector<uint8_t> frame(size_t(n) + 2);
        frame[0] = Header();
        frame[1] = Cmd_Write_Chunk;
        for (int i = 0; i < n; ++i)
            frame[size_t(i) + 2] = m.Depend_Block[size_t(m.Position + i)];
        // A written chunk counts as gone once it is queued, while a read advances only in
        // Depend_Store_Chunk, when its bytes are in the block.
        m.Position += n;
        Queue(frame, uint8_t(n + 3), 3);
        break;
    }
    case A::Depend_Ask_Chunk: {
        if (refused)
            break;
        const int n = Chunk_Room(Chunk);
        Queue({Header(), comm::Depend_Chunk_Read, uint8_t(n), uint8_t(n)}, 5, uint8_t(n + 3));
        break;
    }
    case A::Depend_Store_Size: {
        if (refused)
            break;
        const int cols = s.Receive_Buf[2], rows = s.Receive_Buf[3];
        // A restarted read passes here again and so fills the block from its start.
        m.Position = 0;
        if (!Depend_Size_Valid(cols, rows)) {
            refused = true;
            m.Block_Length = 0;
            Refuse_Size(cols, rows);
            break;
        }
        m.Depend_Size[0] = uint8_t(cols);
        m.Depend_Size[1] = uint8_t(rows);
        Depend_Compute_Block_Length();
        break;
    }
    case A::Depend_Store_Chunk: {
        if (refused)
            break;
        // The count comes from the expected reply length and is bounded again here, so the copy
        // cannot run past the block.
        const int n = Chunk_Room(s.Rx_Expected_Length - 3);
        std::copy(s.Receive_Buf + 2, s.Receive_Buf + 2 + n, m.Depend_Block.begin() + m.Position);
        m.Position += n;
        break;
    }
    case A::Depend_Decode_Block:
        if (!refused)
            Depend_Decode_Block(s.Firmware_Version);
        // Cleared after either outcome: a refusal holds for one read.
        refused = false;
        break;
    default: break;
    }
}

bool Depend_Transfer_Complete()
{
    const Depend_Map& m = depend_map();
    return m.Position >= m.Block_Length;
}

bool Depend_Begin_Write()
{
    Depend_Map& m = depend_map();
    if (!Depend_Size_Valid(m.Shown_Cols, m.Shown_Rows))
        return false;
    // What goes out is the map the editor shows.
    m.Depend_Size[0] = m.Shown_Cols;
    m.Depend_Size[1] = m.Shown_Rows;
    // The length follows from Depend_Size, so the shown size has to be copied there first.
    Depend_Compute_Block_Length();
    m.Block_Length += 2;
    m.Position = 0;
    return Depend_Encode_Block(comm::view().Firmware_Version);
}

} // namespace calibration
