#pragma once

#include <exception>

namespace vosk::data {

// The silent abort: an event handler throws it to refuse an operation (a field value, a post,
// a scroll, a reconcile) without a message. The operation is undone and the exception goes on
// to the caller, which ends its own work quietly; item models catch it and refuse the edit.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operação cancelada."; }
};

[[noreturn]] inline void silentAbort()
{
    throw SilentAbort();
}

} // namespace vosk::data
