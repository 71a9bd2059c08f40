#pragma once

#include "packet/Packet.h"

#include <functional>
#include <memory>

namespace vosk::data {

// A filter of the dataset's expression kind, parsed once and evaluated per row:
//   campo = 'texto'   campo <> 3   campo < 2,5   campo >= '01/02/2024'
//   campo IS NULL   campo IS NOT NULL   campo LIKE 'pre%'   campo = 'pre*'
//   (... AND ...) OR NOT ...
// Field names are matched regardless of case (also written [like this]); literals are texts
// in single quotes ('' for a quote), numbers with '.' or ',' as the decimal separator, TRUE
// and FALSE. A text literal compared with a number or date field is read as one. A text
// ending in '*' matches by prefix unless `semParcial`.
class FilterExpression
{
public:
    struct CampoFiltro
    {
        int indice = -1; // passed back to the reader
        packet::FieldType tipo = packet::FieldType::String;
        int escala = 0;
    };
    using Resolvedor = std::function<CampoFiltro(const QString &nome)>; // indice -1: unknown
    using Leitor = std::function<packet::Value(int indice)>;

    // Throws vosk::Erro("Filtro inválido: ...") on a syntax error or an unknown field.
    FilterExpression(
        const QString &texto, const Resolvedor &resolver, bool semCaixa, bool semParcial);
    ~FilterExpression();
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;

    bool avaliar(const Leitor &ler) const;
    // The field indexes the expression reads (to know whether it needs calculated fields).
    const std::vector<int> &campos() const { return m_campos; }

    struct No;

private:
    std::unique_ptr<No> m_raiz;
    std::vector<int> m_campos;
    bool m_semCaixa = false;
};

} // namespace vosk::data
