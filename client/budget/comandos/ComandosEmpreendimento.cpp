/*
 * Builds the undertaking window's command table, one shared instance under each registered name.
 * Every command gets the same environment reference, so all of them act on the window's current
 * document and page. Commands that look each other up by name depend on both being listed here;
 * the undertaking import reaching the items import is one case.
 */
#include "client/budget/comandos/ComandosEmpreendimento.h"

#include "client/budget/comandos/ComandoAnalisar.h"
#include "client/budget/comandos/ComandoAtualizacaoMonetaria.h"
#include "client/budget/comandos/ComandoCalcular.h"
#include "client/budget/comandos/ComandoDuplicarEmpreendimento.h"
#include "client/budget/comandos/ComandoExportarEmpreendimento.h"
#include "client/budget/comandos/ComandoExportarExcel.h"
#include "client/budget/comandos/ComandoImportarEmpreendimento.h"
#include "client/budget/comandos/ComandoImportarObra.h"
#include "client/budget/comandos/ComandoReestruturar.h"
#include "client/budget/comandos/ComandoReimportar.h"
#include "client/budget/comandos/ComandosImpressao.h"
#include "client/budget/comandos/ComandosObras.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"

namespace vosk::budget {

QHash<QString, std::shared_ptr<ComandoEmpreendimento>> CriarComandos(AmbienteEmpreendimento &a)
{
    // ImportarObra and ImportarItens are one class built with modes 'O' and 'I'; SubirObra and
    // DescerObra are one class built with true (up) and false (down).
    return {
        {QLatin1String(comando::Calcular), std::make_shared<ComandoCalcular>(a)},
        {QLatin1String(comando::Reimportar), std::make_shared<ComandoReimportar>(a)},
        {QLatin1String(comando::DuplicarObra), std::make_shared<ComandoDuplicarObra>(a)},
        {QLatin1String(comando::ExcluirObra), std::make_shared<ComandoExcluirObra>(a)},
        {QLatin1String(comando::SubirObra), std::make_shared<ComandoTrocarObras>(a, true)},
        {QLatin1String(comando::DescerObra), std::make_shared<ComandoTrocarObras>(a, false)},
        {QLatin1String(comando::Reestruturar), std::make_shared<ComandoReestruturar>(a)},
        {QLatin1String(comando::Analisar), std::make_shared<ComandoAnalisar>(a)},
        {QLatin1String(comando::DuplicarEmpreendimento),
            std::make_shared<ComandoDuplicarEmpreendimento>(a)},
        {QLatin1String(comando::ExportarEmpreendimento),
            std::make_shared<ComandoExportarEmpreendimento>(a)},
        {QLatin1String(comando::ImportarEmpreendimento),
            std::make_shared<ComandoImportarEmpreendimento>(a)},
        {QLatin1String(comando::ImportarObra), std::make_shared<ComandoImportarObra>(a, 'O')},
        {QLatin1String(comando::ImportarItens), std::make_shared<ComandoImportarObra>(a, 'I')},
        {QLatin1String(comando::ImprimirPagina), std::make_shared<ComandoImprimirPagina>(a)},
        {QLatin1String(comando::Relatorios), std::make_shared<ComandoRelatorios>(a)},
        {QLatin1String(comando::AtualizacaoMonetaria),
            std::make_shared<ComandoAtualizacaoMonetaria>(a)},
        {QLatin1String(comando::ExportarExcel), std::make_shared<ComandoExportarExcel>(a)},
    };
}

} // namespace vosk::budget
