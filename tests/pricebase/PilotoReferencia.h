#pragma once

#include "tests/pricebase/Piloto.h"

namespace vosk::shell {
class TDBTreeView;
}

// The reference-table windows driven as a user drives them.

// A data window (sources, indices): its tool bar's state as letters.
class PilotoCadastro : public Piloto
{
public:
    using Piloto::Piloto;
    // The data-entry actions enabled: I Inserir, A Alterar, E Excluir.
    QString acoes() const;
    bool editando() const { return habilitada(QStringLiteral("actSalvar")); }
    // The row of the grid whose cell of `campo` shows `texto` (-1 when none).
    int linhaCom(const QString &grade, const QString &campo, const QString &texto) const;
    // The title of the window ("Fontes de referência").
    QString titulo() const;
};

// "Fontes de referência": a grid edited in place.
class PilotoFonte : public PilotoCadastro
{
public:
    using PilotoCadastro::PilotoCadastro;
    int fontes() const { return linhas(QStringLiteral("gridTodos")); }
    // The source's row made current (clicked).
    void selecionar(const QString &sigla) const;
};

// "Índice": the list, and the record with its values per period.
class PilotoIndice : public PilotoCadastro
{
public:
    using PilotoCadastro::PilotoCadastro;
    int valores() const { return linhas(QStringLiteral("gridIndicePeriodo")); }
    // The list located by the text typed into the locate box.
    void localizar(const QString &texto) const;
    // A key in the period list.
    void teclaNoPeriodo(Qt::Key k) const;
};

// A group tree ("Grupo de Insumo", "Grupo de Serviço", "Especificações de Serviços").
class PilotoArvore : public PilotoCadastro
{
public:
    PilotoArvore(QWidget *janela, const QString &arvore);
    vosk::shell::TDBTreeView *arvore() const;
    bool tem(qint64 grupo) const;
    qint64 atual() const;
    QString textoDo(qint64 grupo) const;
    void selecionar(qint64 grupo) const;
    // A key in the tree, the tree focused.
    void tecla(Qt::Key k) const;
    // The node's editor (open after Insert or F2) typed in and confirmed.
    void digitarNoEditor(const QString &texto) const;
    void duploClique(qint64 grupo) const;

private:
    QString m_arvore;
};
