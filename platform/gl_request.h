#pragma once
// The GL context both platforms ask SDL for: compatibility profile (2.1),
// 8-bit colour without alpha, 16-bit depth, 1-bit stencil, double buffered.
// Set before the window is created.
void requestGlAttributes();
