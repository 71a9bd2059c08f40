#pragma once

// The packet form read through QCborStreamReader, item by item: an oracle for the packet
// decoder. Written on its own, with Qt's reader deciding what is well-formed CBOR, it must
// accept and refuse exactly what the decoder does and read the same values.

#include "packet/Packet.h"

class QCborStreamReader;

namespace oraculo {

using namespace vosk::packet;

bool lerValor(QCborStreamReader &reader, Value *value, QString *erro);
bool lerDataset(QCborStreamReader &reader, Dataset *dataset, QString *erro);
bool lerDelta(QCborStreamReader &reader, Delta *delta, QString *erro);
bool lerParams(QCborStreamReader &reader, Params *params, QString *erro);

// The whole of `bytes` as one packet: bytes after it are refused.
bool decodificarValor(const QByteArray &bytes, Value *value, QString *erro);
bool decodificarDataset(const QByteArray &bytes, Dataset *dataset, QString *erro);
bool decodificarDelta(const QByteArray &bytes, Delta *delta, QString *erro);
bool decodificarParams(const QByteArray &bytes, Params *params, QString *erro);

} // namespace oraculo
