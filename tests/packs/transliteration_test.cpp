// The character rules of the packs that spell native letters in Latin ones:
// every letter of the alphabet in both cases, and words as their standard
// spells them.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <set>

#include "e2e/xlatsrc_run.hpp"
#include "packs/packs.hpp"

namespace xlatsrc::test {
namespace {

struct transliteration_case {
    const char* pack;
    std::u16string_view alphabet;  // lower case; capitals are derived
    // Words that show the standard's distinctive letters, and how it spells them.
    std::vector<std::pair<std::string, std::string>> words;
};

const transliteration_case transliteration_cases[] = {
    {"kk", u"аәбвгғдеёжзийкқлмнңоөпрстуұүфхһцчшщъыіьэюя",
     {{"Қазақстан", "Qazaqstan"}, {"Шымкент", "Shymkent"}, {"Жезқазған", "Zhezqazghan"},
      {"Екібастұз", "Ekibastuz"},
      // The system's marked letters: ä ö ü as German writes them without
      // marks, the macron letters ū ī with the glide they stand for, й as j.
      {"Өскемен", "Oeskemen"}, {"Үржар", "Uerzhar"}, {"әліпби", "aelipbiy"}, {"Ұлытау", "Ulytauw"},
      {"сиыр", "siyyr"}, {"Семей", "Semej"}}},
    {"be", u"абвгдеёжзійклмнопрстуўфхцчшыьэюя",
     {{"Мінск", "Minsk"}, {"Віцебск", "Viciebsk"}, {"Гродна", "Hrodna"}, {"Хойнікі", "Chojniki"},
      // č š ž ŭ spelled with ASCII letters; the softness the system marks on
      // the consonant (ĺ) is the soft sign's j; е ё ю я by their place.
      {"Чачэрск", "Czaczersk"}, {"Шклоў", "Szklow"}, {"Жодзіна", "Zhodzina"}, {"Ельск", "Jeljsk"},
      {"Магілёў", "Mahiliow"}, {"Юрацішкі", "Juraciszki"}, {"сямʼя", "siamjia"}}},
    {"vi", u"àáảãạăằắẳẵặâầấẩẫậđèéẻẽẹêềếểễệìíỉĩịòóỏõọôồốổỗộơờớởỡợùúủũụưừứửữựỳýỷỹỵ",
     {{"Hà", "Ha"}, {"Nội", "Noi"}, {"Đà", "Da"}, {"Nẵng", "Nang"}, {"điểm", "diem"},
      {"Nguyễn", "Nguyen"}, {"trường", "truong"}, {"ĐẶNG", "DANG"}, {"Huế", "Hue"}}},
    {"ru", u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
     {{"Жёлтый", "Zhyoltyj"}, {"щётка", "shhyotka"}, {"хлеб", "xleb"}, {"Юла", "Yula"},
      {"Яблоко", "Yabloko"}, {"царь", "czarj"},
      // System B writes ъ ы ь э with marks that no identifier may hold, and ц
      // as c before e, i, y, j, which no rule for one letter can see.
      {"объём", "objjyom"}, {"соль", "solj"}, {"Этаж", "Ehtazh"}, {"сыр", "syr"},
      {"цифра", "czifra"}}},
    {"uk", u"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя",
     {{"Харків", "Kharkiv"}, {"Щастя", "Shchastia"}, {"Ґалаґан", "Galagan"}, {"Юрій", "Yurii"},
      {"Їжакевич", "Yizhakevych"}, {"Єнакієве", "Yenakiieve"}, {"Яготин", "Yahotyn"},
      // The system leaves out the soft sign and the apostrophe, but a rule
      // needs a value.
      {"Львів", "Ljviv"}, {"пʼять", "pjiatj"}}},
    {"el", u"αάβγδεέζηήθιίϊΐκλμνξοόπρσςτυύϋΰφχψωώ",
     {{"Θεσσαλονίκη", "Thessaloniki"}, {"Χανιά", "Chania"}, {"ψυχή", "psychi"},
      {"Βόλος", "Volos"}, {"Ξάνθη", "Xanthi"}, {"Πάτρα", "Patra"}, {"Ζάκυνθος", "Zakynthos"},
      {"Ύδρα", "Ydra"}, {"προϊόν", "proion"},
      // ELOT 743 spells the pairs ου, αυ, ευ, γγ, μπ by what follows or
      // precedes them, which no rule for one letter can see.
      {"ούζο", "oyzo"}, {"αύριο", "ayrio"}}},
    {"es", u"áéíóúüñ",
     {{"Año", "Anio"}, {"pingüino", "pinguino"}, {"Ñandú", "Niandu"}, {"canción", "cancion"},
      {"Óscar", "Oscar"}}},
    // The Latin alphabets with diacritics: each letter becomes its base
    // letter, or the spelling its language uses where the marks cannot be
    // written (ä ae, ß ss, œ oe, ĳ ij).
    {"de", u"äöüß",
     {{"Größe", "Groesse"}, {"Äpfel", "Aepfel"}, {"Übung", "Uebung"}, {"Öl", "Oel"},
      {"STRAẞE", "STRASsE"}}},
    {"fr", u"àâæçéèêëîïôœùûüÿ",
     {{"élève", "eleve"}, {"Noël", "Noel"}, {"cœur", "coeur"}, {"Œuvre", "Oeuvre"},
      {"Ça", "Ca"}, {"forêt", "foret"}, {"naïf", "naif"}, {"ex_æquo", "ex_aequo"}}},
    {"it", u"àèéìíîòóùú",
     {{"perché", "perche"}, {"Città", "Citta"}, {"così", "cosi"}, {"Però", "Pero"},
      {"Più", "Piu"}}},
    {"pt", u"áàâãçéêíóôõúü",
     {{"ação", "acao"}, {"Canção", "Cancao"}, {"você", "voce"}, {"Órgãos", "Orgaos"},
      {"à", "a"}, {"põe", "poe"}, {"lingüiça", "linguica"}}},
    {"pl", u"ąćęłńóśźż",
     {{"Łódź", "Lodz"}, {"źdźbło", "zdzblo"}, {"Gdańsk", "Gdansk"}, {"żółć", "zolc"},
      {"Świętość", "Swietosc"}}},
    // Turkish pairs ı with I and i with İ; the ASCII I and i keep no rule.
    {"tr", u"çğıöşüâîû",
     {{"Işık", "Isik"}, {"İstanbul", "Istanbul"}, {"ağaç", "agac"}, {"Göz", "Goz"},
      {"şüphe", "suphe"}, {"kâğıt", "kagit"}, {"IŞIK", "ISIK"}, {"iç", "ic"}}},
    {"nl", u"áàâäéèêëíìîïóòôöúùûüçĳ",
     {{"café", "cafe"}, {"België", "Belgie"}, {"coördinaat", "coordinaat"}, {"reünie", "reunie"},
      {"ĳs", "ijs"}, {"Ĳssel", "Ijssel"}}},
    {"cs", u"áčďéěíňóřšťúůýž",
     {{"Žluťoučký", "Zlutoucky"}, {"kůň", "kun"}, {"Řeřicha", "Rericha"}, {"Ďábel", "Dabel"},
      {"čtvrť", "ctvrt"}, {"Ústí", "Usti"}, {"ďábelské", "dabelske"}}},
};

void PrintTo(const transliteration_case& c, std::ostream* out) { *out << c.pack; }

class transliteration : public testing::TestWithParam<transliteration_case> {};

TEST_P(transliteration, every_letter_has_one_rule_in_both_cases) {
    const auto pack = load_pack(read_file(pack_path(GetParam().pack)));
    std::multiset<char16_t> ruled;
    for (const char_rule& rule : pack.chars) ruled.insert(rule.unit);
    for (const char16_t letter : GetParam().alphabet) {
        const auto capital = static_cast<char16_t>(u_toupper(letter));
        EXPECT_EQ(ruled.count(letter), 1u) << utf8(std::u16string(1, letter));
        // An ASCII capital (the I of Turkish ı) needs no rule and has none.
        EXPECT_EQ(ruled.count(capital), capital < 0x80 ? 0u : 1u) << utf8(std::u16string(1, capital));
    }
}

TEST_P(transliteration, words_come_out_as_the_standard_spells_them) {
    std::string source, expected;
    for (const auto& [native, latin] : GetParam().words) {
        source += native + "\n";
        expected += latin + "\n";
    }
    temp_dir dir;
    write_file(dir / "words.c", source);
    const auto result = run_xlatsrc(dir, {"words.c", "out.c", pack_path(GetParam().pack).string()});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(read_file(dir / "out.c"), expected + " ");
}

INSTANTIATE_TEST_SUITE_P(packs, transliteration, testing::ValuesIn(transliteration_cases),
                         [](const auto& info) { return std::string(info.param.pack); });

}  // namespace
}  // namespace xlatsrc::test
