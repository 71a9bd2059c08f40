#pragma once

#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/shell/DBFrm.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTabWidget;

namespace vosk::budget {

class ConjuntosQuietos;
class DocumentoEmpreendimento;

// The budget editor: one undertaking with its works and the budget sheet of each work, in a
// notebook of pages over the undertaking's document (DocumentoEmpreendimento: the datasets, the
// copy of the budget, the rules, the calculation). The window holds the record's commands
// (search, insert, alter, undo, save, delete), the notebook and its navigation menu, and offers
// the pages (paginas/, made by CriarPaginas) and the commands (comandos/, made by
// CriarComandos) what they need of it (AmbienteEmpreendimento).
class TEmpreendimentoForm
    : public shell::TDBForm
    , private AmbienteEmpreendimento
{
    Q_OBJECT
public:
    explicit TEmpreendimentoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TEmpreendimentoForm() override;

    // The undertaking of that code opened in the window, prepared as the search prepares it.
    void AbrirEmpreendimento(int codigo) override;
    // Opens a service of the price base in the services window (set by the main window).
    void DefinirAbrirServico(std::function<void(const QString &fonte, int codigo)> abrir);
    bool HaAlteracoesPendentes() const override;

protected:
    void FormCreate() override;
    void AposExibir() override;
    void closeEvent(QCloseEvent *event) override;
    bool FormKeyDown(QWidget *controle, QKeyEvent *tecla) override;
    void actLocalizarExecute() override;
    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actDesfazerExecute() override;
    void actSalvarExecute() override;
    void actExcluirExecute() override;
    void actAtualizarExecute() override;
    void dtsCadastroStateChange() override;
    void cdsCadastroReconcileError(
        data::ClientDataSet &dataSet, const data::ReconcileError &erro) override;

private:
    // The window's record, its pages and its commands, offered to them.
    DocumentoEmpreendimento &Documento() const override { return *m_doc; }
    data::ConnectionBroker &Broker() const override { return broker(); }
    QWidget *Janela() override { return this; }
    bool SomenteConsulta() const override;
    void MostrarPagina(IdPagina pagina) override;
    IdPagina PaginaAtual() const override;
    Pagina *PaginaDe(IdPagina pagina) const override;
    QAction *AcaoNavegacao(IdPagina pagina) const override;
    QMenu *MenuEditar() const override { return mmiEditar; }
    QToolBar *BarraEditar() const override { return tbrEditar; }
    bool ExigirSalvarNovo() override;
    void Salvar() override { actSalvarExecute(); }
    void SalvarSemCalculo() override;
    void Alterar() override { actAlterarExecute(); }
    void EstadoAlterado() override { dtsCadastroStateChange(); }
    void AtualizarAcoes() override;
    void ObrasMudaram() override;
    PesquisasEmpreendimento &Pesquisas() const override { return *m_pesquisas; }
    ComandoEmpreendimento *Comando(const QString &nome) const override;
    void LigarComando(QAbstractButton *botao, const QString &comando) override;
    void LigarComando(QAction *acao, const QString &comando) override;

    bool Navegando() const override;

    void prepararDocumento();
    void montarPaginas();
    void nbkEmpreendimentoPageChanged(int indice);
    void atualizarPaginas(bool outro);
    void PrepararEmpreendimentoAberto(std::optional<ConjuntosQuietos> &quietos);
    void AtualizarComandosRegistro();
    void salvarUmaVez();

    DocumentoEmpreendimento *m_doc = nullptr;
    PesquisasEmpreendimento *m_pesquisas = nullptr;
    QTabWidget *nbkEmpreendimento = nullptr;
    std::vector<Pagina *> m_paginas; // in the notebook's order
    QList<QAction *> acoesNavegacao; // by page
    // The commands by name, and the buttons and actions that run each.
    QHash<QString, std::shared_ptr<ComandoEmpreendimento>> m_comandos;
    QList<std::pair<QObject *, ComandoEmpreendimento *>> m_ligados;
    Pagina *m_paginaAtual = nullptr;
    bool m_chaveRecusada = false;
    bool m_ultimaTentativa = false;
    // A save was refused because another user saved or deleted the undertaking since this
    // window read it: "Desfazer" reads it again as stored.
    bool m_copiaVencida = false;
};

} // namespace vosk::budget
