/*
 * libzelbo: expression evaluation and text substitution for any program
 * that loads it (by linking or with dlopen). The library keeps no state,
 * uses no files, threads or locale settings, and may be called from several
 * threads at once. Texts are zero-terminated 8-bit strings; a null pointer
 * reads as the empty text. Both functions use the platform's plain C calling
 * convention (the caller removes the arguments) and never let an exception
 * or a floating-point trap escape.
 *
 *
 * double _kiertekel(const char *kifejezes)
 *
 * Evaluates an arithmetic and logical expression. Values are numbers;
 * true is 1, false is 0, and any value other than 0 counts as true.
 *
 * Operators, loosest first (the expression is split at the loosest one):
 *     ,                  (argument separator, see the functions)
 *     +  -
 *     *  /
 *     &  |               (and, or; the right side is skipped when the left
 *                         one decides)
 *     >  >=  <  <=  !=  =  !     (comparisons and "not" bind tightest of all)
 * Among operators of one level the rightmost splits (so 1-2-3 is
 * (1-2)-3 and 1|0&0 is (1|0)&0 = 0), except ",", where the leftmost does.
 * Note that comparisons bind tighter than arithmetic: 1+2>2 is 1+(2>2) = 1.
 * A two-character operator (>=, <=, !=) counts as one only when at least
 * one more character follows it ("3>=" is read as "3 > =").
 *
 * An operator with nothing before it: "+x" is x, "-x" is -x, "!x" is 1 when
 * x is 0 and 0 otherwise; any other operator there gives 0 (and its operand
 * is not evaluated). A missing operand is 0: "2*-3" is (2*0)-3 = -3 and
 * "3-" is 3. "!" between two operands gives 0.
 *
 * Parentheses group; "(...)" around a whole part is dropped. A text with no
 * operator outside parentheses is either a number or a function:
 *   - a number is digits with at most one "." as the decimal point, at
 *     least one digit, optionally followed by e or E and exponent digits
 *     (1.5, .5, 2., 1e3). The decimal point is "." whatever the process's
 *     locale says. There are no signs inside a number ("+" and "-" are
 *     operators, so "1e+3" is "1e" + 3, and "1e" is no number), no
 *     thousands separators, no hexadecimal, no "inf" or "nan". A number too
 *     small for the arithmetic (below about 1e-4931: thousands of zeros
 *     after the point) reads as 0;
 *   - min(a,b), max(a,b): the smaller/larger of exactly two arguments.
 *     min(1,2,3) is 0, as its second argument "2,3" has no function and a
 *     "," without a function is 0;
 *   - ha(c,x,y): x when c is not 0, otherwise y; only the chosen one of x
 *     and y is evaluated;
 *   the names are recognised in any case of ASCII letters (MAX(2,7) is 7)
 *   and need no parentheses (max5 is 5).
 * The empty text, blanks only and "()" give 0. Blanks are the characters up
 * to and including the space.
 *
 * Arithmetic is done in extended precision (long double) and the result is
 * rounded to double at the end.
 *
 * Errors: the result is a quiet NaN (test with isnan) for
 *   - a part that is neither a number nor a function (letters, "1.2.3",
 *     "1 2", unbalanced parentheses left in an operand, ...),
 *   - division by zero (also 0/0),
 *   - a number or result too large for the arithmetic, or a final result
 *     outside the range of double,
 *   - "," without a function, "!" between two operands: both operands are
 *     still evaluated, so an error in either gives NaN ("1,x" is NaN), while
 *     the result is 0 otherwise ("1,5" is 0),
 *   - an expression longer than 16 MiB (16777216 bytes), or one whose
 *     evaluation would need more than 64 scanning steps per input character
 *     plus about a million (ordinary expressions need a few per character
 *     however long they are, e.g. a sum of a million terms or a million
 *     nested parentheses; the bound only limits the time contrived input can
 *     take),
 *   - memory running out.
 * No valid expression gives NaN or an infinity, so NaN always means an
 * error.
 *
 *
 * char *_behelyettesit(const char *text, const char *what, const char *with)
 *
 * Returns `text` with every occurrence of `what` replaced by `with`. The
 * search starts again from the beginning after each replacement, so
 * occurrences that a replacement forms with its neighbours are replaced as
 * well: replacing two spaces by one leaves no two spaces anywhere, and
 * "aab" with "ab" -> "b" gives "b". An empty `what` returns a copy of `text`.
 *
 * Where that repetition would never end, it is not done:
 *   - when `with` contains `what` (every replacement would create a new
 *     occurrence), and
 *   - when the repetition has not finished within 2^26 character steps plus
 *     eight per character of `text` and `with` (a replacement that keeps
 *     recreating occurrences can grow the text exponentially: "ab" -> "bba"
 *     turns a^n b into 2^n b's followed by n a's),
 *   each occurrence of `what` in the original `text` is replaced once
 *   instead, from left to right without overlaps, and the inserted text is
 *   not searched again: "xx" with "x" -> "xx" gives "xxxx".
 *
 * Memory: the result is a new zero-terminated string allocated with
 * malloc(); it belongs to the caller, who releases it with free() (the C
 * library's free of the same process; the library offers no function of
 * its own for it). The library keeps no pointer to it. The result is NULL
 * only when it would be longer than 2^31 - 1 bytes or memory runs out.
 */
#ifndef ZELBO_H
#define ZELBO_H

#if defined(__GNUC__)
#define ZELBO_API __attribute__((visibility("default")))
#else
#define ZELBO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZELBO_API double _kiertekel(const char* kifejezes);
ZELBO_API char* _behelyettesit(const char* text, const char* what, const char* with);

#ifdef __cplusplus
}
#endif

#endif
