#pragma once

#include "client/data/Transacao.h"

namespace vosk::pricebase {

// The client's transaction helpers (client/data/Transacao.h).
using data::EmTransacao;
using data::TransacaoServidor;

} // namespace vosk::pricebase
