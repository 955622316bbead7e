// A page of HTML made from a seed, for benchmark runs without the corpus: an API
// reference of the kind the editor holds, with a head, headings, wrapped paragraphs with
// inline markup and entities, tab-indented tables and lists, code blocks, and CR LF line
// breaks. The same seed always gives the same page, on every compiler: the generator
// has its own random numbers and its own vocabulary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// A small random number source whose whole state is one 64-bit number, so a seed fixes the entire
// sequence of draws. Each draw moves the state on, so the order and number of calls matter as much
// as the seed.
class TPageRandom {
  public:
    explicit TPageRandom(std::uint64_t Seed) : FState(Seed) {}
    // splitmix64
    std::uint64_t Next() {
        // The step is added before mixing, so even a seed of 0 gives a usable first number. The
        // arithmetic is unsigned and wraps modulo 2^64 by definition, with no overflow to guard
        // against.
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // 0 to Bound - 1.
    int Below(int Bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(Bound)); }
    // Below(100) gives 0 to 99, so 0 never succeeds and 100 always does. One number is drawn
    // whatever the outcome.
    bool Chance(int Percent) { return Below(100) < Percent; }
    // The array is taken by reference so that its length N is deduced: a table can grow without a
    // count to keep in step.
    template <std::size_t N>
    const char* Pick(const char* const (&Items)[N]) {
        return Items[Below(static_cast<int>(N))];
    }

  private:
    std::uint64_t FState;
};

// Builds the page from top to bottom in FText. The block methods append through Line, while the
// small ones (Word, Title, Phrase) only return strings. All share FRandom, so an added, removed or
// reordered draw changes everything generated after it.
class TPageGenerator {
  public:
    explicit TPageGenerator(std::uint64_t Seed) : FRandom(Seed) {}

    // Size is a minimum for the text before the closing tags, counted in wide characters with each
    // line break as two. The finished text is moved out at the end, so a generator is meant for
    // one page.
    std::wstring Page(std::size_t Size) {
        Line("<!DOCTYPE html>");
        Line("<html lang=\"en\">");
        Line("<head>");
        Line("\t<meta charset=\"utf-8\">");
        Line("\t<title>" + Title() + " - API reference</title>");
        Line("\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">");
        Line("\t<link rel=\"stylesheet\" href=\"css/reference.css\" type=\"text/css\">");
        Line("\t<script type=\"text/javascript\" src=\"js/highlight.pack.js\"></script>");
        Line("</head>");
        Line("<body>");
        Line("<div class=\"container\">");
        Line("\t<h1>" + Title() + "</h1>");
        Contents();
        // The length is tested only between sections, so the last one runs past Size by whatever
        // it holds. With a Size of 0 the page still has its head, title and contents list, but no
        // section.
        while (FText.size() < Size) {
            Section();
        }
        Line("</div>");
        Line("<script>hljs.initHighlightingOnLoad();</script>");
        Line("</body>");
        Line("</html>");
        return std::move(FText);
    }

  private:
    // The entries are plain ASCII, as Line and Capital expect. Changing the number or order of
    // entries in a table changes the page a given seed produces.
    static constexpr const char* kWords[] = {
        "the",         "a",         "of",      "to",        "and",      "is",        "in",
        "layer",       "map",       "returns", "option",    "event",    "when",      "value",
        "it",          "this",      "that",    "be",        "with",     "for",       "an",
        "by",          "on",        "or",      "if",        "not",      "can",       "will",
        "set",         "given",     "new",     "current",   "default",  "object",    "point",
        "bounds",      "zoom",      "level",   "center",    "view",     "pixel",     "tile",
        "marker",      "popup",     "control", "handler",   "method",   "property",  "instance",
        "element",     "position",  "size",    "offset",    "origin",   "number",    "string",
        "function",    "array",     "boolean", "user",      "mouse",    "click",     "drag",
        "animation",   "browser",   "style",   "class",     "icon",     "shadow",    "path",
        "polygon",     "circle",    "radius",  "meters",    "latitude", "longitude", "geographical",
        "coordinates", "container", "options", "specified", "whether",  "after",     "before",
        "all",         "its",       "are",     "from",      "which",    "used",      "each",
        "other",       "one",       "only",    "also",      "has",      "at",        "into",
        "added",       "removed",   "fired",   "changes",   "opened",   "closed",    "visible",
        "layers",      "group",     "feature", "data",      "request",  "response",  "server"};
    static constexpr const char* kNames[] = {
        "addTo",    "remove",      "setView",      "getCenter",   "getBounds", "setZoom",
        "panTo",    "fitBounds",   "openPopup",    "bindPopup",   "setLatLng", "getLatLng",
        "setIcon",  "setStyle",    "bringToFront", "bringToBack", "redraw",    "invalidateSize",
        "on",       "off",         "fire",         "once",        "hasLayer",  "eachLayer",
        "addLayer", "removeLayer", "clearLayers",  "toGeoJSON",   "getZoom",   "locate"};
    static constexpr const char* kTypes[] = {"Map",    "LatLng",  "Point",  "Bounds",
                                             "Layer",  "Boolean", "Number", "String",
                                             "Object", "Icon",    "Path",   "Event"};
    static constexpr const char* kClasses[] = {"hljs-keyword", "hljs-string", "hljs-number",
                                               "hljs-title",   "hljs-params", "hljs-literal"};
    static constexpr const char* kEntities[] = {"&lt;", "&gt;", "&amp;", "&nbsp;", "&quot;"};

    void Line(const std::string& S) {
        // Each byte becomes one wide character. The step through unsigned char keeps a byte above
        // 127 from being sign-extended where char is signed.
        for (const char c : S)
            FText += static_cast<wchar_t>(static_cast<unsigned char>(c));
        FText += L"\r\n";
    }
    // Depth must not be negative: the cast would turn it into an enormous length.
    std::string Indent(int Depth) const {
        return std::string(static_cast<std::size_t>(Depth), '\t');
    }
    std::string Word() { return FRandom.Pick(kWords); }
    std::string Capital(std::string S) {
        // Only a leading a to z is changed, by the ASCII distance of 32. A phrase that starts with
        // a tag or an entity, such as "<b>map</b>", comes back as it was.
        if (!S.empty() && S[0] >= 'a' && S[0] <= 'z') S[0] = static_cast<char>(S[0] - 32);
        return S;
    }
    std::string Title() {
        std::string title = Capital(Word());
        // Below(3) gives 0 to 2 and the loop includes 0, so one to three words follow the first: a
        // title has two to four.
        for (int i = FRandom.Below(3); i >= 0; --i)
            title.append(" ").append(Capital(Word()));
        return title;
    }
    // Lowercases ASCII letters and turns spaces into hyphens: "Map Layer" becomes "map-layer".
    std::string Anchor(const std::string& S) {
        std::string anchor;
        for (const char c : S)
            anchor += c == ' ' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return anchor;
    }
    // One word or a piece of inline markup.
    std::string Phrase() {
        // One draw picks the kind, and the limits are cumulative: 78% plain words, 6% method
        // names, 5% links, 3% bold, 3% italic, 3% entities and 2% words written as calls.
        const int kind = FRandom.Below(100);
        if (kind < 78) return Word();
        if (kind < 84) return "<code>" + std::string(FRandom.Pick(kNames)) + "</code>";
        if (kind < 89) {
            // Kept in a variable because the link's target and its text must name the same type,
            // as in "#latlng" and "LatLng".
            const std::string type = FRandom.Pick(kTypes);
            return "<a href=\"#" + Anchor(type) + "\">" + type + "</a>";
        }
        if (kind < 92) return "<b>" + Word() + "</b>";
        if (kind < 95) return "<i>" + Word() + "</i>";
        if (kind < 98) return FRandom.Pick(kEntities);
        return "<code>" + Word() + "()</code>";
    }
    // Sentences wrapped into lines of 50 to 110 characters, now and then broken by <br>.
    void Paragraph(int Depth) {
        std::string line = Indent(Depth) + "<p>";
        bool fresh = true;  // no word on the line yet
        // The limit is 50 to 109 characters and counts the indent and markup, each tab as one.
        const std::size_t width = 50 + FRandom.Below(60);
        const int words = 12 + FRandom.Below(60);
        bool sentenceStart = true;
        for (int i = 0; i < words; ++i) {
            std::string phrase = Phrase();
            if (sentenceStart) phrase = Capital(phrase);
            // Until here the flag said that this phrase starts a sentence; from here it says that
            // the phrase ends one, and so that the next starts one. The last phrase always ends
            // one, so the paragraph closes with a full stop.
            sentenceStart = FRandom.Chance(9) || i + 1 == words;
            if (sentenceStart) {
                phrase += ".";
            } else if (FRandom.Chance(7)) {
                phrase += ",";
            }
            if (!fresh && line.size() + 1 + phrase.size() > width) {
                Line(line);
                line = Indent(Depth);
                fresh = true;
            }
            line.append(fresh ? "" : " ").append(phrase);
            fresh = false;
            // No break after the last phrase, which would leave </p> alone on a line.
            if (FRandom.Chance(2) && i + 1 < words) {
                Line(line + "<br>");
                line = Indent(Depth);
                fresh = true;
            }
        }
        Line(line + "</p>");
    }
    void Contents() {
        Line("\t<ul class=\"toc\">");
        for (int i = 0; i < 12; ++i) {
            const std::string title = Title();
            Line("\t\t<li><a href=\"#" + Anchor(title) + "\">" + title + "</a></li>");
        }
        Line("\t</ul>");
    }
    void MethodTable() {
        Line("\t<table data-id=\"" + Anchor(Word()) + "\">");
        Line("\t\t<tr>");
        Line("\t\t\t<th>Method</th>");
        Line("\t\t\t<th>Returns</th>");
        Line("\t\t\t<th>Description</th>");
        Line("\t\t</tr>");
        // Four to thirteen rows. The row's type is drawn once, so its id, its link and, half the
        // time, its return cell agree.
        for (int row = 4 + FRandom.Below(10); row > 0; --row) {
            const std::string type = FRandom.Pick(kTypes);
            Line("\t\t<tr id=\"" + Anchor(type) + "-" + FRandom.Pick(kNames) + "\">");
            Line("\t\t\t<td><code><b>" + std::string(FRandom.Pick(kNames)) + "</b>(");
            Line("\t\t\t\t<nobr>&lt;<a href=\"#" + Anchor(type) + "\">" + type + "</a>&gt; <i>" +
                 Word() + "</i> )</nobr>");
            Line("\t\t\t</code></td>");
            Line("\t\t\t<td><code><span class=\"" + std::string(FRandom.Pick(kClasses)) + "\">" +
                 (FRandom.Chance(50) ? std::string("this") : type) + "</span></code></td>");
            // A capitalised word and 4 to 17 phrases, kept on one line however long, unlike a
            // paragraph.
            std::string text = "\t\t\t<td>" + Capital(Word());
            for (int i = 4 + FRandom.Below(14); i > 0; --i)
                text.append(" ").append(Phrase());
            Line(text + ".</td>");
            Line("\t\t</tr>");
        }
        Line("\t</table>");
    }
    void Code() {
        Line("\t<pre><code class=\"javascript\">var " + Word() + " = L." + FRandom.Pick(kNames) +
             "('" + Word() + "', {");
        // One to five options, each a number from 0 to 999 or a quoted word.
        for (int i = 1 + FRandom.Below(5); i > 0; --i) {
            Line("\t\t" + Word() + ": " +
                 (FRandom.Chance(50) ? std::to_string(FRandom.Below(1000)) : "'" + Word() + "'") +
                 ",");
        }
        Line("\t}).addTo(map);</code></pre>");
    }
    void List() {
        Line("\t<ul>");
        // Two to seven items, each of 3 to 12 phrases on a single line.
        for (int i = 2 + FRandom.Below(6); i > 0; --i) {
            std::string item = "\t\t<li>" + Capital(Phrase());
            for (int j = 2 + FRandom.Below(10); j > 0; --j)
                item.append(" ").append(Phrase());
            Line(item + "</li>");
        }
        Line("\t</ul>");
    }
    void Section() {
        const std::string title = Title();
        Line("");
        Line("\t<h2 id=\"" + Anchor(title) + "\">" + title + "</h2>");
        // Two to six parts under the heading. Of ten equal chances, four give a paragraph, three a
        // table, and one each a code block, a list, and a subheading with its paragraph.
        for (int part = 2 + FRandom.Below(5); part > 0; --part) {
            const int kind = FRandom.Below(10);
            if (kind < 4) {
                Paragraph(1);
            } else if (kind < 7) {
                MethodTable();
            } else if (kind < 8) {
                Code();
            } else if (kind < 9) {
                List();
            } else {
                Line("\t<h3>" + Title() + "</h3>");
                Paragraph(1);
            }
        }
    }

    TPageRandom FRandom;
    // The page so far; its length is also what Page measures its progress by.
    std::wstring FText;
};

// About the size of the corpus page the benchmarks use when it is there.
inline std::wstring GeneratedPage(std::size_t Size = 224'000, std::uint64_t Seed = 0x7e1a0c3d) {
    // A new generator for each call, so calls share no state and one page does not affect the
    // next.
    return TPageGenerator(Seed).Page(Size);
}

}  // namespace bench
