#pragma once

#include "client/widgets/VinculoCampo.h"

#include <QTextEdit>

namespace vosk::widgets {

// Rich text bound to a field that stores RTF (a blob or memo field: the services' complementary
// description). Reads and writes through Rtf.h; a field holding plain text shows it as such and
// is stored back as RTF once changed. Written when the control is left and whenever the row is
// posted; an emptied text stores null. Read-only while the field can't be changed.
//
// The formatting operations act on the selection, or on what is typed next when nothing is
// selected; each starts the edit like typing does.
class DBRichEdit
    : public QTextEdit
    , public ControleDados
{
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget *parent = nullptr);
    DBRichEdit(DataSource *dataSource, const QString &campo, QWidget *parent = nullptr);

    void setNegrito(bool on);
    void setItalico(bool on);
    void setSublinhado(bool on);
    void setFonte(const QString &familia);
    void setTamanho(qreal pontos);
    void setCor(const QColor &cor);
    void setFormatoFonte(const QFont &fonte); // family, size and styles at once
    void setAlinhamento(Qt::Alignment alinhamento);
    void setMarcadores(bool on); // bulleted paragraphs

    // The caret's line and column, from 1 (lines as shown, wrapped).
    int linhaCursor() const;
    int colunaCursor() const;
    // "Linha: %3d   Coluna: %3d", the status bar's text.
    QString textoPosicao() const;

    bool editavel() const { return m_vinculo->editavel(); }

signals:
    void posicaoMudou(); // the caret moved
    void editavelMudou(bool editavel); // the formatting may (not) be changed now

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void exibir();
    void aoMudarTexto();
    bool prepararSelecao(QTextCursor *cursor);
    void formatar(const QTextCharFormat &formato);

    bool m_exibindo = false;
    QByteArray m_exibido; // the field's bytes the document was read from
    bool m_temExibido = false;
};

} // namespace vosk::widgets
