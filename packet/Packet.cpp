#include "Packet.h"

namespace vosk::packet {

namespace {

int procurar(const QList<FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

int Dataset::indexOf(const QString &name) const
{
    return procurar(fields, name);
}

int Delta::indexOf(const QString &name) const
{
    return procurar(fields, name);
}

} // namespace vosk::packet
