// The four-parameter least-squares sine fit: x[n] = a cos(w t) + b sin(w t) + c with t the sample's
// distance from the record's middle, solved for a, b and c at each w and Gauss-Newton on w, started
// from an estimate of w (the spectrum method's). Its covariance, scaled by the residual's variance,
// gives each value's standard uncertainty.
#pragma once

#include <cstdint>

namespace z210 {

struct SineFit {
    bool converged = false;
    double amplitude = 0.0;       // sqrt(a^2 + b^2)
    double offset = 0.0;          // c
    double omega = 0.0;           // radians per sample
    double amplitudeU = 0.0;      // standard uncertainties of the three
    double offsetU = 0.0;
    double omegaU = 0.0;
    double residualVariance = 0.0;  // sum of the squared residuals / (N - 4)
};

// Fits n samples from omegaStart (0 < omegaStart < pi); at most maxPasses passes over the samples.
// Not converged when the normal equations are singular or w leaves (0, pi) or does not settle.
SineFit FitSine(const double* x, uint32_t n, double omegaStart, int maxPasses = 8);

// The best start for a tone of few cycles, found on the record's block means: the w, among
// record-cycle counts from 0.5 to 12 in steps of 0.05, whose three-parameter fit explains most of
// the power; 0 when none does.
double FewCycleStart(const double* x, uint32_t n);

}  // namespace z210
