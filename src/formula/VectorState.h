#pragma once

// The formula engine's loops are SSE code. Code that used the wider AVX registers
// and left their upper halves in use (Qt's string hash does, on the machines we
// measured) makes every SSE instruction after it wait on those halves: the loops
// then run several times slower until the halves are cleared. Clearing them costs
// one instruction; on processors without AVX this does nothing.
void clearUpperVectorState();

// True where the processor has AVX: loops built for it may run.
bool processorHasAvx();
// True where the processor has the fused multiply-add (FMA3) and AVX is usable.
bool processorHasFma();
