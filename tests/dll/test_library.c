/* A shared library for the tests of calls into shared libraries: every
   argument and result kind the native caller passes, var parameters and
   errno. */
#include <errno.h>
#include <stdint.h>
#include <string.h>

/* Functions in plain C types, each with one small, predictable result, so a caller can tell
   whether an argument arrived with the right width, sign and value. They keep no state of their
   own; change_vars writes through its pointers and fail_with_errno sets errno before returning -1. */
int32_t add_i32(int32_t a, int32_t b) { return a + b; }
int64_t add_i64(int64_t a, int64_t b) { return a + b; }
uint8_t invert_u8(uint8_t v) { return (uint8_t)~v; }
int8_t negate_i8(int8_t v) { return (int8_t)-v; }
uint16_t swap_u16(uint16_t v) { return (uint16_t)((v >> 8) | (v << 8)); }
int16_t negate_i16(int16_t v) { return (int16_t)-v; }
uint32_t high_bit_u32(uint32_t v) { return v | 0x80000000u; }
double mix(double d, float f, int32_t i) { return d * f + i; }
float half_f32(float f) { return f / 2; }
long double third_ext(long double v) { return v / 3; }
uint8_t is_upper(uint8_t c) { return c >= 'A' && c <= 'Z'; }
uint16_t next_wide_char(uint16_t c) { return (uint16_t)(c + 1); }
int32_t text_length(const char* s) { return s ? (int32_t)strlen(s) : -1; }
const char* greeting(void) { return "hello from C"; }
const char* no_text(void) { return 0; }
/* A null pointer counts as length 0 here, where text_length gives -1. */
int32_t wide_length(const uint16_t* s) {
  int32_t n = 0;
  while (s && s[n]) ++n;
  return n;
}
void change_vars(int32_t* i, double* d, int64_t* l, char* text) {
  *i += 1;
  *d *= 2;
  *l = -*l;
  if (text[0]) text[0] = 'X';
}
struct pair { int32_t a, b; };
int32_t pair_sum(const struct pair* p) { return p->a + p->b; }
/* high is the last index, not the count: 2 adds a[0] to a[2], and -1 adds nothing. */
int32_t array_sum(const int32_t* a, int32_t high) {
  int32_t s = 0;
  for (int32_t i = 0; i <= high; ++i) s += a[i];
  return s;
}
int32_t fail_with_errno(int32_t e) {
  errno = e;
  return -1;
}
