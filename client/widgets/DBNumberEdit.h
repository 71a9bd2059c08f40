#pragma once

#include "client/widgets/DBEdit.h"

#include <QValidator>

#include <optional>

namespace vosk::widgets {

// A number as typed in the Brazilian form: '.' between thousands, ',' before the decimals,
// '-' in front ("1.234,50", "-0,5", "1234"). Gives the plain text the field reads ("1234,50"),
// an empty text for an empty one, nothing when it is not a number (or, without decimals,
// when it has a decimal part).
std::optional<QString> normalizarNumeroDigitado(const QString &texto, bool decimais);

// Lets through what can become such a number while it is typed, refusing any other key (for a
// plain line edit whose text is read as it changes; the data-aware editors take every key and
// judge the whole text when it is written).
class ValidadorNumero : public QValidator
{
    Q_OBJECT
public:
    explicit ValidadorNumero(bool decimais, QObject *parent = nullptr);
    void setDecimais(bool on) { m_decimais = on; }
    bool decimais() const { return m_decimais; }
    State validate(QString &texto, int &posicao) const override;

private:
    bool m_decimais;
};

// The keypad's decimal key types ',' in an edit that takes decimals: true when the key was that
// one (and the comma inserted).
bool inserirVirgulaDoTeclado(QLineEdit *edit, const QKeyEvent *event, bool decimais = true);

// A line edit for a number field in the Brazilian form: shown through the field's display
// format ("1.234,50") and edited as plain text ("1234,5"); typed with ',' before the
// decimals (the keypad's decimal key gives ','), '.' between thousands ignored. Integer
// fields take no decimals. Every key typed stays: a text that is not a number is refused
// whole, with its message, when it is written, never changed into another number.
// Right-aligned.
class DBNumberEdit : public DBEdit
{
    Q_OBJECT
public:
    explicit DBNumberEdit(QWidget *parent = nullptr);
    DBNumberEdit(DataSource *dataSource, const QString &campo, QWidget *parent = nullptr);

protected:
    void gravarTexto(data::Field &campo, const QString &digitado) const override;
    void configurar(const data::Field *campo) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_decimais = true;
};

} // namespace vosk::widgets
