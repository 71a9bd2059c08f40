#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace vosk::server {

// Whether `banco` is a file of this machine, opened by the embedded engine, and not a
// database of a Firebird server ("host:/path", "host/port:/path").
bool bancoLocal(const QString &banco);

// The embedded engine under the project's settings (server/firebird.conf): databases only in
// one folder, no external files, no UDFs. The engine reads its settings once per process, from
// the folder named in FIREBIRD, so this is made before the first call to the database library:
// a private folder holding the settings beside links to the system engine's plugins and
// messages and a copy of its character sets, named in FIREBIRD from then on; it is removed with
// this object, which lives as long as the program.
class MotorEmbarcado
{
public:
    MotorEmbarcado();
    ~MotorEmbarcado();
    MotorEmbarcado(const MotorEmbarcado &) = delete;
    MotorEmbarcado &operator=(const MotorEmbarcado &) = delete;

    // Databases may be opened and created in `pastaBanco` only. False, with the reason in
    // `erro`, when the folder could not be made.
    bool preparar(const QString &pastaBanco, QString *erro);

    // The folder named in FIREBIRD, or empty before preparar.
    QString pasta() const;

    // The project's settings with `pastaBanco` in place.
    static QByteArray configuracao(const QString &pastaBanco);

private:
    std::unique_ptr<QTemporaryDir> m_pasta;
};

} // namespace vosk::server
