/* Octave's loader treats a MEX file that exports this symbol as built for the
   interleaved-complex interface (the -R2018a build of mkoctfile). */
const int __mx_has_interleaved_complex__ = 1;
