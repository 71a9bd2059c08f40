#pragma once

#include "client/data/ConnectionBroker.h"
#include "tests/reports/ApoioRelatorios.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTemporaryDir>

#include <memory>

// What the price base's reports print, on a server of their own: the small price base
// (tests/fixtures/BasePrecosPequena.h) with the batch run over VOSK in February 2024 (the
// services priced, their analytic compositions written); the company of the headers with its
// logo; the cost models (BDI, February's social charges, two local-administration sheets); the
// complementary description of VOSK 11 (rich text) and its picture in the pictures folder; an
// input of VOSK disabled (VOSK 9, group 41). A client logged in as "ro_admin" with the session
// the windows read, the program's folder in a scratch folder (vosk_clt.ini names the pictures
// folder), and the devices' dialogs answered (`dialogos`: the file written is `arquivo()`).
class BaseRelatorios
{
public:
    BaseRelatorios();
    ~BaseRelatorios();

    bool pronto() const { return m_erro.isEmpty(); }
    QString erro() const { return m_erro; }
    ServidorDeTeste &servidor() { return *m_srv; }
    vosk::data::ConnectionBroker &broker() { return m_broker; }
    QString pasta() const { return m_pasta.path(); }
    QString pastaImagens() const;
    QString arquivo() const { return dialogos.arquivo; }

    // The session's role for the windows opened next (the rights they read).
    static const QString Usuario;
    static const QString Senha;

    apoio::Dialogos dialogos;

private:
    void gravar();

    QTemporaryDir m_pasta;
    std::unique_ptr<ServidorDeTeste> m_srv;
    vosk::data::ConnectionBroker m_broker;
    QString m_erro;
};
