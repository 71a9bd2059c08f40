#pragma once

#include <QPointer>
#include <QToolBar>

class QFontComboBox;
class QSpinBox;

namespace vosk::widgets {

class DBRichEdit;

// The formatting tool bar of a rich-text field: font, size, undo and redo, clipboard, bold,
// italic, underline, the font dialog, colour, alignment and bullets. Each acts on the editor's
// selection (or on what is typed next); the bar shows the selection's attributes and is
// enabled only while the editor may be changed.
class BarraRichEdit : public QToolBar
{
    Q_OBJECT
public:
    explicit BarraRichEdit(DBRichEdit *editor, QWidget *parent = nullptr);

    DBRichEdit *editor() const { return m_editor; }

    // Shows these attributes without applying them (bold, italic, underline and bullets up).
    void redefinir(const QString &fonte, int tamanho);
    // Shows the attributes of the editor's selection.
    void atualizar();

    QFontComboBox *cboFonte;
    QSpinBox *spnTamanho;
    QAction *actDesfazer, *actRefazer, *actRecortar, *actCopiar, *actColar;
    QAction *actNegrito, *actItalico, *actSublinhado, *actFonte, *actCor;
    QAction *actEsquerda, *actCentro, *actDireita, *actJustificar, *actMarcadores;

private:
    QAction *acao(const QString &texto, const QString &icone, bool marcavel = false);
    void escolherFonte();
    void escolherCor();
    void habilitar(bool on);

    QPointer<DBRichEdit> m_editor;
    bool m_atualizando = false;
};

} // namespace vosk::widgets
