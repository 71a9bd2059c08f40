#pragma once

#include "client/data/Transacao.h"

namespace vosk::pricebase {

// The client's transaction helper (client/data/Transacao.h).
using data::EmTransacao;

} // namespace vosk::pricebase
