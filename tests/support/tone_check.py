#!/usr/bin/env python3
"""Whether a raw recording (s16le, 48000 Hz, 2 channels) holds the test sound: a chime of about a
second at 880 Hz with a fifth as much of its octave, faded in and out, whose peak is a little
under a quarter of full scale. Prints what it measured; exits 1
when the recording does not hold it. Usage: tone_check.py FILE"""
import array
import math
import sys

RATE = 48000
HERTZ = 880.0
PEAK = 0.25

samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    data = f.read()
samples.frombytes(data[: len(data) // 4 * 4])
if sys.byteorder != "little":
    samples.byteswap()
left = [s / 32768.0 for s in samples[0::2]]
peak = max((abs(s) for s in left), default=0.0)
# The tone's span: from the first to the last sample above a tenth of the peak (the fades' ends
# are quieter than that, silence far quieter).
loud = [i for i, s in enumerate(left) if abs(s) > peak / 10] if peak > 0.001 else []
if not loud:
    print(f"no tone: the recording of {len(left) / RATE:.2f} s is silent (peak {peak:.4f})")
    sys.exit(1)
first, last = loud[0], loud[-1]
tone = left[first : last + 1]
seconds = len(tone) / RATE
rms = math.sqrt(sum(s * s for s in tone) / len(tone))
crossings = sum(1 for a, b in zip(tone, tone[1:]) if (a < 0) != (b < 0))
hertz = crossings / 2 / seconds
# A small DFT at the tone's frequency, its octave and others: the tone's must stand far above the
# others, its octave at about a fifth of its amplitude.
def power(f):
    re = sum(s * math.cos(2 * math.pi * f * i / RATE) for i, s in enumerate(tone))
    im = sum(s * math.sin(2 * math.pi * f * i / RATE) for i, s in enumerate(tone))
    return (re * re + im * im) / len(tone)
at_tone = power(HERTZ)
elsewhere = max(power(f) for f in (440.0, 660.0, 1100.0, 1320.0))
octave = math.sqrt(power(2 * HERTZ) / at_tone) if at_tone > 0 else 0.0
silence = math.sqrt(sum(s * s for s in left[:first]) / first) if first > 0 else 0.0
print(f"tone: {seconds:.2f} s, peak {peak:.3f} of full scale, RMS {rms:.3f} "
      f"(before it {silence:.5f}), {hertz:.1f} Hz by zero crossings, "
      f"DFT power at 880 Hz {at_tone:.1f} against {elsewhere:.3f} elsewhere, "
      f"octave at {octave:.2f} of its amplitude")
wrong = []
# Above a tenth of the peak: the second less the quieter ends of its fades.
if not 0.6 <= seconds <= 1.2:
    wrong.append("its length")
# The octave and the envelope keep the peak somewhat under the full quarter.
if not PEAK * 0.65 <= peak <= PEAK * 1.1:
    wrong.append("its peak")
if not 0.08 <= rms <= PEAK:
    wrong.append("its level")
if abs(hertz - HERTZ) > 10:
    wrong.append("its frequency")
if at_tone < 100 * max(elsewhere, 1e-9) or not 0.15 <= octave <= 0.25:
    wrong.append("its spectrum")
if wrong:
    print("the recording does not hold the test sound: " + ", ".join(wrong) + " wrong")
    sys.exit(1)
