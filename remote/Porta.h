#pragma once

#include <QtGlobal>

namespace vosk::remote {

// The TCP port the server listens on and the client connects to when none is given.
inline constexpr quint16 PortaPadrao = 2110;

} // namespace vosk::remote
