/*
 * Loads libzelbo with dlopen and calls its two exports as a foreign program
 * would: by name, through its own function pointer types, without the
 * library's header, freeing each returned text with free().
 *
 *   zelbo_dlopen [library] [mode]
 *
 * library defaults to the path the build passes in; mode is one of
 *   basic   calls and results (the default)
 *   locale  the same under a locale whose decimal separator is the comma
 *           (exit code 77 when no such locale can be set)
 *   traps   with floating-point traps enabled in the caller
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fenv.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef double (*kiertekel_fn)(const char*);
typedef char* (*behelyettesit_fn)(const char*, const char*, const char*);

static kiertekel_fn kiertekel;
static behelyettesit_fn behelyettesit;
static int hibak;

static void ertek(const char* kifejezes, double vart) {
  const double kapott = kiertekel(kifejezes);
  const int jo = isnan(vart) ? isnan(kapott) : (!isnan(kapott) && kapott == vart);
  if (!jo) {
    fprintf(stderr, "_kiertekel(%s%s%s): got %.17g, expected %.17g\n", kifejezes ? "\"" : "",
            kifejezes ? kifejezes : "NULL", kifejezes ? "\"" : "", kapott, vart);
    ++hibak;
  }
}

static void csere(const char* text, const char* what, const char* with, const char* vart) {
  char* kapott = behelyettesit(text, what, with);
  if (!kapott || strcmp(kapott, vart) != 0) {
    fprintf(stderr, "_behelyettesit(%s, %s, %s): got \"%s\", expected \"%s\"\n",
            text ? text : "NULL", what ? what : "NULL", with ? with : "NULL",
            kapott ? kapott : "NULL", vart);
    ++hibak;
  }
  free(kapott);
}

static char* ismetel(const char* s, size_t n, const char* vege) {
  const size_t h = strlen(s);
  char* r = malloc(h * n + strlen(vege) + 1);
  if (!r) return NULL;
  for (size_t i = 0; i < n; ++i) memcpy(r + i * h, s, h);
  strcpy(r + h * n, vege);
  return r;
}

static void alapok(void) {
  ertek("(1+2)*3", 9.0);
  ertek("1+2>2", 1.0);
  ertek("2*-3", -3.0);
  ertek("max(2,7)", 7.0);
  ertek("min(1,2,3)", 0.0);
  ertek("ha(0, 10, 20)", 20.0);
  ertek("1.5", 1.5);
  ertek("1,5", 0.0);
  ertek("", 0.0);
  ertek(NULL, 0.0);
  ertek("1/0", NAN);
  ertek("abc", NAN);

  char* hosszu = ismetel("1+", 99999, "1");
  if (hosszu) {
    ertek(hosszu, 100000.0);
    free(hosszu);
  }
  char* mely = ismetel("(", 50000, "7");
  if (mely) {
    ertek(mely, NAN); /* never closed */
    free(mely);
  }

  csere("aab", "ab", "b", "b");
  csere("a  b", "  ", " ", "a b");
  csere("abc", "", "x", "abc");
  csere("xx", "x", "xx", "xxxx");
  csere(NULL, NULL, NULL, "");
  csere("abc", NULL, "x", "abc");
  csere("abcabc", "b", NULL, "acac");
}

static int tizedesvesszovel(void) {
  static const char* const nevek[] = {"hu_HU.UTF-8", "hu_HU.utf8", "de_DE.UTF-8", "de_DE.utf8",
                                      "fr_FR.UTF-8"};
  const char* beallitott = NULL;
  for (size_t i = 0; i < sizeof nevek / sizeof nevek[0] && !beallitott; ++i)
    beallitott = setlocale(LC_ALL, nevek[i]);
  if (!beallitott || strcmp(localeconv()->decimal_point, ",") != 0) {
    fprintf(stderr, "no locale with a decimal comma; skipped\n");
    return 77;
  }
  /* The C library now reads "1.5" as 1; the expression library must not. */
  if (strtod("1.5", NULL) == 1.5) {
    fprintf(stderr, "locale %s not in effect\n", beallitott);
    return 1;
  }
  ertek("1.5", 1.5);
  ertek("2.25*2", 4.5);
  ertek("1,5", 0.0);
  ertek("max(1.5,2.5)", 2.5);
  ertek("1.5.2", NAN);
  return 0;
}

static void csapdakkal(void) {
  const int csapdak = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;
  feenableexcept(csapdak);
  ertek("1/0", NAN);
  ertek("0/0", NAN);
  ertek("1e4000*1e4000", NAN);
  ertek("1e300*1e300", NAN);
  ertek("1e5000", NAN);
  ertek("(1+2)*3", 9.0);
  if (fegetexcept() != csapdak) {
    fprintf(stderr, "the caller's floating-point traps were not restored\n");
    ++hibak;
  }
  fedisableexcept(csapdak);
}

int main(int argc, char** argv) {
  const char* ut = argc > 1 ? argv[1] : ZELBO_KONYVTAR;
  const char* mod = argc > 2 ? argv[2] : "basic";

  void* h = dlopen(ut, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  *(void**)&kiertekel = dlsym(h, "_kiertekel");
  *(void**)&behelyettesit = dlsym(h, "_behelyettesit");
  if (!kiertekel || !behelyettesit) {
    fprintf(stderr, "dlsym: %s\n", dlerror());
    dlclose(h);
    return 1;
  }

  int eredmeny = 0;
  if (strcmp(mod, "locale") == 0)
    eredmeny = tizedesvesszovel();
  else if (strcmp(mod, "traps") == 0)
    csapdakkal();
  else
    alapok();

  dlclose(h);
  if (eredmeny) return eredmeny;
  if (hibak) fprintf(stderr, "%d failure(s)\n", hibak);
  return hibak ? 1 : 0;
}
