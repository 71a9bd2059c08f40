#pragma once

#include <QCborValue>

#include <functional>

namespace vosk::packet {
class CborWriter;
struct Delta;
} // namespace vosk::packet

namespace vosk::data {

// The delta of an apply as the value a packet travels in (tag 24 over the packet's bytes, the
// value remote::valorPacote makes of encodeDelta's bytes, written the same on the wire), made
// with one copy of the bytes instead of two: the packet is written straight after the tag and
// a byte-string head of full width, and the value read from them.
QCborValue valorDelta(const packet::Delta &delta);
// The same of the delta `escrever` writes (one delta packet).
QCborValue valorDelta(const std::function<void(packet::CborWriter &)> &escrever);

} // namespace vosk::data
