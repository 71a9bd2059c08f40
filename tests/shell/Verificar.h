#pragma once

#include <QTest>

// Checks for test helpers that return bool. QVERIFY and QCOMPARE return from the function they
// are in, so in a helper they would end the helper and let the calling test go on past the
// failure. These fail the running test the same way and return false from the helper; the
// caller then stops at it with QVERIFY(helper(...)).
#define VERIFICAR(condicao)                                                                        \
    do {                                                                                           \
        if (!QTest::qVerify(static_cast<bool>(condicao), #condicao, "", __FILE__, __LINE__))       \
            return false;                                                                          \
    } while (false)

#define VERIFICAR2(condicao, descricao)                                                            \
    do {                                                                                           \
        if (!QTest::qVerify(                                                                       \
                static_cast<bool>(condicao), #condicao, descricao, __FILE__, __LINE__))            \
            return false;                                                                          \
    } while (false)

#define COMPARAR(obtido, esperado)                                                                 \
    do {                                                                                           \
        if (!QTest::qCompare(obtido, esperado, #obtido, #esperado, __FILE__, __LINE__))            \
            return false;                                                                          \
    } while (false)

// Waits up to five seconds for the condition, as QTRY_VERIFY does.
#define VERIFICAR_ATE(condicao)                                                                    \
    VERIFICAR2(QTest::qWaitFor([&] { return static_cast<bool>(condicao); }), "esperado a tempo")
