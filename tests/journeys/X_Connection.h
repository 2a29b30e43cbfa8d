/*
 * Opens an X display for the life of one object and reads window properties through it. The
 * constructor may fail to connect, so the object has to be tested as a bool before atom, Longs or
 * Text hand the display to Xlib. Both readers return an empty result when the property cannot be
 * read in the expected form.
 */
#pragma once
// A short connection to a journey's X display, for one question at a time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace journey {

inline int Ignore_X_Error(Display*, XErrorEvent*) { return 0; }

// One short connection per question: the rig holds none between its steps.
class X_Connection {
public:
    explicit X_Connection(const std::string& name)
    {
        // Runs once, but the handler holds for the whole process. Xlib's default one ends the
        // process on an error such as a window that has just gone.
        static const bool handler = (XSetErrorHandler(Ignore_X_Error), true);
        (void)handler;
        d_ = XOpenDisplay(name.c_str());
    }
    ~X_Connection()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    // A copy would close the same display twice.
    X_Connection(const X_Connection&) = delete;
    X_Connection& operator=(const X_Connection&) = delete;
    Display* get() const { return d_; }
    explicit operator bool() const { return d_ != nullptr; }
    Atom atom(const char* name) const { return XInternAtom(d_, name, False); }

    // A window or cardinal list property.
    std::vector<unsigned long> Longs(Window w, const char* name, Atom type) const
    {
        std::vector<unsigned long> out;
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d_, w, atom(name), 0, 4096, False, type, &actual, &format, &count, &after, &data) ==
                Success &&
            data && format == 32) {
            // Xlib hands format 32 items over as C longs, even where a long has 64 bits.
            const auto* v = reinterpret_cast<const unsigned long*>(data);
            out.assign(v, v + count);
        }
        if (data)
            XFree(data);
        return out;
    }

    std::string Text(Window w, const char* name, Atom type) const
    {
        std::string out;
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length is in 32-bit units, so at most 262144 bytes are read.
        if (XGetWindowProperty(d_, w, atom(name), 0, 65536, False, type, &actual, &format, &count, &after, &data) ==
                Success &&
            data && format == 8)
            out.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        return out;
    }

private:
    Display* d_ = nullptr;
};

} // namespace journey
