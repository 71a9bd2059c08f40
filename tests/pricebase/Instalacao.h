#pragma once

#include "client/data/ConnectionBroker.h"
#include "packet/Packet.h"
#include "tests/server/ServidorDeTeste.h"

#include <QStringList>

// An installation for the package tests: a real server on a temporary database (a copy of
// `modelo`, or a new one made from the schema: an outside installation) and a broker logged in
// as an administrator, or as a user of `perfil`.
class Instalacao
{
public:
    explicit Instalacao(
        const QString &modelo = QString(), const QString &perfil = QStringLiteral("ro_admin"));

    bool pronto() const { return m_erro.isEmpty(); }
    QString erro() const { return m_erro; }

    // The rows of a statement run straight on the database, each as text, sorted.
    QStringList Linhas(const QString &sql, const vosk::packet::Params &valores = {});
    // The rows of a dataset so.
    static QStringList LinhasDe(const vosk::packet::Dataset &dados);
    // Every row of the price-base tables, tb_config and (unless told) tb_publicacao_internet
    // with its record version: the same text before and after means nothing was written.
    QString Retrato(bool comPublicacoes = true);

    ServidorDeTeste srv;
    vosk::data::ConnectionBroker broker;

private:
    QString m_erro;
};
