#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vosk::fb {

// The connection character sets the layer speaks. Text is WIN1252 in the database and
// QString in the program; it is converted here, once.
enum class Conjunto { Win1252, Utf8 };

// "WIN1252" or "UTF8" (any case); an empty name or "NONE" is the database's own WIN1252.
// Another name throws Erro.
Conjunto conjuntoDoNome(const QString &nome);

// In WIN1252 a character outside the code page becomes '?' (core's ParaWin1252).
QByteArray codificar(QStringView texto, Conjunto conjunto);
QString decodificar(QByteArrayView bytes, Conjunto conjunto);
// The bytes of SQL text: in WIN1252 a character the code page lacks is refused (Erro), never
// turned into '?', so the engine runs the text that was checked.
QByteArray codificarSql(QStringView sql, Conjunto conjunto);
// The refusal of SQL text holding a character WIN1252 lacks; empty when it holds none.
QString recusaForaDoWin1252(QStringView sql);

// Characters as the database will count them once the text is in `conjunto`.
int contarCaracteres(QStringView texto, Conjunto conjunto);

} // namespace vosk::fb
