/*
 * Answers whether a key is exempt from one particular warning, by searching a fixed table of
 * exceptions. Each entry ties one warning to a group of keys that share a reason, and
 * is_accepted_key tests both together, so being kept against one warning says nothing about the
 * others.
 */
#include "pack/accepted_keys.hpp"

#include <algorithm>
#include <initializer_list>

namespace xlatsrc {

namespace {

struct accepted {
    key_warning warning;
    // Not read by the lookup; it records for maintainers why the group is kept.
    std::string_view reason;
    // An initializer_list does not own its elements. They last here because the entries of kept
    // are initialized in place with static storage; a list assigned later from a temporary would
    // dangle.
    std::initializer_list<std::string_view> keys;
};

using w = key_warning;

// A warning may have several entries, and a key may stand under several warnings, as "lees" does
// under helper_name and near_key. The order of entries does not affect the answer.
const accepted kept[] = {
    {w::library_part,
     "std's word in cs, de, fr, it and pl: every line of C++ that pupils write names it, and English "
     "names with _standard_ in them (is_standard_layout) are met only past the classroom",
     {"standard"}},
    {w::library_part,
     "pair's word in es: only the parallel execution policies (std::execution::par, par_unseq) "
     "have it as a part, and schools do not reach them",
     {"par"}},
    {w::library_part,
     "const's word in fr and nl, the word their textbooks use; the names it breaks (integral_constant, "
     "bool_constant, is_constant_evaluated) belong to template code past a first course",
     {"constant"}},
    {w::helper_name,
     "the words for printing, reading, drawing a random number and asserting that the packs' lessons and "
     "examples are written with; the reviews tell teachers to have pupils name their helpers with a "
     "compound (feldAusgeben); a clash with the header's own declaration stops the compile, and without the "
     "header the pupil's function is only renamed, consistently, and runs as written",
     {
      "друкаваць", "чытаць", "выпадковае", "праверыць", "vypiš", "načti", "losuj", "ověř",
      "ausgeben", "einlesen", "zufällig", "печатьф", "вводф", "случайное", "проверить",
      "τύπωσε", "διάβασε", "τυχαίο", "έλεγξε", "imprimir", "leer", "aleatorio", "verificar",
      "afficher", "lire", "aléatoire", "cetak", "baca", "acak", "tegaskan", "stampa",
      "leggi", "casuale", "asserisci", "шығару", "енгізу", "кездейсоқ", "тексеру", "lees",
      "willekeurig", "wypisz", "wczytaj", "escreva", "leia", "aleatório", "verifique",
      "yazdır", "oku", "rastgele", "doğrula", "друкф", "ввідф", "випадкове", "перевірити", "nhập",
     }},
    {w::helper_name,
     "the textbook words for an assertion, chosen because pupils do not name their own check functions with "
     "them, as they do with the verbs for checking",
     {"zusichern", "affirmer", "beweer"}},
    {w::near_key,
     "pairs one typo apart where one is a keyword and the other a library name: the typo puts a keyword where "
     "a name stands, or the reverse, and the compiler stops there, so no program goes wrong silently",
     {
      "مجرى", "ছাপো", "пуст", "paire", "vider", "छापो", "kamus", "trova", "乱数初期化", "난수초기화", "lees",
      "paar", "drugi", "bitiş", "ekle", "виділити", "chèn",
     }},
};

}  // namespace

// Keys are compared byte for byte, so another case or another Unicode composition of the same word
// does not match.
bool is_accepted_key(key_warning warning, std::string_view key) {
    return std::any_of(std::begin(kept), std::end(kept), [&](const accepted& a) {
        // For helper_name and "zusichern", the first helper_name entry lacks the key and the
        // search goes on to the second, which has it. For near_key the same word gives false.
        return a.warning == warning && std::find(a.keys.begin(), a.keys.end(), key) != a.keys.end();
    });
}

}  // namespace xlatsrc
