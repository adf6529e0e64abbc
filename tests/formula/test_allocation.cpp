// A re-run of a compiled program allocates nothing: every line was resolved, and
// every series made, by the first run.
#include "FormulaFixture.h"

#include <cstddef>

using namespace Qt::StringLiterals;

namespace {
thread_local bool counting = false;
thread_local int allocations = 0;
} // namespace

// Counts the heap allocations of this thread while counting is on; the memory
// still comes from the C library's own allocator.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);

void *malloc(size_t size)
{
    allocations += counting;
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    allocations += counting;
    return __libc_calloc(count, size);
}

void *realloc(void *p, size_t size)
{
    allocations += counting;
    return __libc_realloc(p, size);
}
}

namespace {

TEST(FormulaRunForm, ARerunAllocatesNothing)
{
    FormulaEngine engine;
    feedBars(engine, generateBars(500));
    ASSERT_TRUE(engine.gs->CompileText(
        u"N:=INPUT(1,100,9,9);DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,N);MACD:(DIF-DEA)*2;"
        "RSV:=(C-LLV(L,N))/(HHV(H,N)-LLV(L,N))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;"
        "B:STD(C,21);A:AVEDEV(C,15);F:FILTER(C>O,3);Y:YEAR;LAST:=CONST(C);X:C-LAST;"
        "DRAWTEXT(CROSS(K,D),L,'buy');COLORSTICK(MACD,COLORRED,COLORCYAN);50;"_s));
    ASSERT_EQ(engine.gs->StopLine(), -1) << engine.gs->ErrorText().toStdString();
    engine.gs->PutBarValue(u"close"_s, false, 1801.5);
    engine.gs->Run();

    engine.gs->PutBarValue(u"close"_s, false, 1802.25);
    counting = true;
    const int lines = engine.gs->Run();
    counting = false;
    EXPECT_EQ(lines, engine.gs->TranslatedProgram().size());
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(engine.gs->OutputItems().size(), 14);

    // The count does see the engine's allocations: a compile makes new lines.
    counting = true;
    engine.gs->CompileText(u"X:MA(C,5);"_s);
    counting = false;
    EXPECT_GT(allocations, 0);
}

} // namespace
