#pragma once
// Marks a layer's state object as the one in place for as long as it lives. It is the object's
// first member, so the mark is set before the other members are made and cleared after they are
// gone: a member may read its layer's state while it is made or dropped.
#include <cstdio>
#include <cstdlib>

namespace shell {

template <class T> class Layer_State_Mark {
public:
    Layer_State_Mark(T*& current, T* self, const char* layer) : Current(current)
    {
        if (current) {
            std::fprintf(stderr, "%s state made twice\n", layer);
            std::abort();
        }
        current = self;
    }
    ~Layer_State_Mark() { Current = nullptr; }
    Layer_State_Mark(const Layer_State_Mark&) = delete;
    Layer_State_Mark& operator=(const Layer_State_Mark&) = delete;

    // The object in place; stops the program when there is none (a state read before start-up).
    static T& In_Place(T* current, const char* layer)
    {
        if (!current) {
            std::fprintf(stderr, "%s state read before the program made it\n", layer);
            std::abort();
        }
        return *current;
    }

private:
    T*& Current;
};

} // namespace shell
