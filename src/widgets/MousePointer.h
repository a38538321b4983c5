#pragma once
// The pointer over the program's windows: the hourglass during long steps, else the normal one.

namespace MousePointer {

bool isHourglass();

} // namespace MousePointer

// The hourglass for the lifetime of the guard: every way out of the scope (return, exception)
// puts the normal pointer back. A guard opened while the hourglass is already on leaves it to the
// one that set it, so guards nest. A message box shows the normal pointer meanwhile.
//     const BusyCursor busy;
//     ...long step...
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    const bool m_owner;
};
