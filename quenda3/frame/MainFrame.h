// CMainFrame: the one main window of quenda3. The header reads as a table of
// contents:
//   - the state groups (FrameState.h) that CMainFrame derives from, so that
//     every file names their fields directly (StrokeCode, HitRow, ...);
//   - the frame's own methods, one group per file of quenda3/frame;
//   - the handlers that the pages and the bars supply (virtual, so that a
//     test can stand in for them);
//   - the methods of the stroke and lookup logic, each handing the frame's
//     state to the free function of the same name (quenda3/stroke and
//     quenda3/lookup headers, which never include this one);
//   - the platform interfaces, the frame's only way to the desktop.
//
// A page file (quenda3/pages) defines its page's handlers below; it may read
// and write the state groups' fields, call any public method here and the
// free functions of the stroke and lookup headers. It changes state only in
// its handlers: its hit-test only classifies (writes its two outputs and
// nothing else) and its painter only reads. A page switch goes through
// SetPage, which sizes the cells of the new page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/KeyOutput.h"
#include "platform/Launcher.h"
#include "platform/WindowHost.h"
#include "quenda3/frame/FrameState.h"
#include "quenda3/lookup/CandidateCache.h"
#include "quenda3/lookup/LookupSteps.h"

namespace korvane {

struct ChineseLibrarySet;  // ChineseLibraries.h
namespace dictionary {
struct ListBounds;  // FamilyQuery.h
}

class CMainFrame : public WindowState,
                   public PointerState,
                   public StrokeState,
                   public StrokeResultState,
                   public PressState,
                   public CompositionState,
                   public LookupState,
                   public BarState,
                   public LatchState {
 public:
  CMainFrame(KeyOutput& keys, WindowHost& host, Launcher& launcher);
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;
  virtual ~CMainFrame();

  // ---------------------------------------------------------------------
  // Keystroke output (Output.cpp).
  void KeyChord(uint16_t modifier, uint16_t key);
  void TapKey(uint16_t key, int shift);
  void SendUnicodeChar(const char16_t* text);
  void TypeDigits(CString text);
  void TypeLettersUnshifted(CString text);
  void TypeLetters(CString text);
  void TypeWordWithShiftLatch(CString text);
  void TypeAsciiUnshifted(CString text);
  void TypeText(CString text);
  void EchoCode(CString code);
  void EchoCodeRef(const CString& code);

  // ---------------------------------------------------------------------
  // Frame: start-up, pages, geometry, dispatch, hit-testing, painting.

  // Start-up (Startup.cpp). PreCreateWindow gives the window its start size,
  // creates it and computes the key cells of the first page; false when the
  // window could not be created. LoadStockQuickList appends the lines of the
  // stock list file (GBK text) to StockQuickList, or the built-in list when
  // the file gives no line.
  bool PreCreateWindow();
  void LoadStockQuickList(const std::string& fileName);

  // Pages, size presets and painting (Pages.cpp). SetPage shows a page: its
  // flag, its key cells, and on the standard keyboard and the stock keypad
  // the symbol bar they fill (typed line, stock list). OnEraseBkgnd paints
  // the whole client area into dc, the off-screen image of one paint
  // (WindowWidth x WindowHeight), which the window then copies in one step;
  // it changes no state.
  void SetPage(int page);
  bool IsPage(int page) const { return page >= 0 && page < 10 && PageFlags[page] == 1; }
  int ShownPage() const;  // the page whose flag is 1, or -1
  void ComputeKeyCells();
  void CycleWindowSize();
  // The window's client area took another size (a size preset, or the window
  // system's own answer to a request): the cells follow it.
  void OnSize();
  bool OnEraseBkgnd(Canvas& dc);
  void DrawGridLines(Canvas& dc);
  void DrawStrokeGuides(Canvas& dc);

  // Mouse input dispatch and the target window (Dispatch.cpp). Client points
  // for the button and move handlers, screen points for the others.
  void OnLButtonDown(unsigned flags, Point point);
  void OnLButtonDblClk(unsigned flags, Point point);
  void OnMouseMove(unsigned flags, Point point);
  void OnLButtonUp(unsigned flags, Point point);
  // OnNcHitTest is the window's first step for each pointer event, before
  // the button and move handlers (not a query): the frame part under the
  // screen point; the pointer leaving the client area (LeavePointerToFrame)
  // ends or suspends the stroke.
  int OnNcHitTest(Point screen);
  void LeavePointerToFrame(Point screen);
  void OnNcLButtonUp(int hitTest, Point screen);
  void OnMoving(int side, Rect& proposed);
  // The window was put at `position` by someone else (the window manager or
  // another program): that place becomes its home, as after a caption drag.
  void OnMove(Point position);
  void PreTranslateMessage();
  void RestoreTargetFocus();
  // The hit of a client point on the page shown: its cell and fine position
  // (the fields a page's hit-tests do not judge keep their last values).
  struct PageHit {
    int column;
    int row;
    int fineColumn;
    int fineRow;
  };
  PageHit HitTestPage(Point point);
  // The one step of each button or move event that changes the pointer's
  // state before the handlers run: the fine units follow the cells, and the
  // hit goes into HitColumn/HitRow and FineColumn/FineRow.
  void TrackPointer(Point point);

  // Stroke and composition state (StrokeState.cpp).
  void BeginStroke(unsigned flags, Point point);
  void EndStroke(unsigned flags, Point point);
  void ResetComposition();
  void ClearCandidates();
  void ClampAnchorForTenColumns();
  void ClampAnchorForElevenColumns();
  // The ten-column board is drawn about an anchor column of 2 to 6 (on 英1
  // only on its letter face): the anchor is kept there whenever such a page
  // is entered and after every pointer event, so that the keys act where
  // they are drawn.
  void FitAnchorToBoard();

  // Hit-testing (HitTest.cpp): (column output, row output, x, y).
  // AxisPosition is the rule they share: the position k of coordinate v on
  // an axis of count positions of unit pixels, k * unit < v <= (k + 1) * unit
  // (0 for v = 0), OFF_GRID below the axis or beyond its last position.
  // The hit-tests only classify; UpdateFineUnits sets FineUnitX/FineUnitY
  // from the cells.
  static int AxisPosition(int v, int unit, int count);
  void UpdateFineUnits();
  void HitTestCell(int& column, int& row, int x, int y);
  void HitTestFine(int& column, int& row, int x, int y);
  void HitTestFineColumn(int& column, int& row, int x, int y);

  // Key-cell and band painting (CellPainters.cpp). A label array is given by
  // a reference to the element that index 0 stands for.
  void DrawKeyCell(int dx, int dy, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                   const CString& label);
  void DrawKeyCellFromRow(int dx, int dy, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                          const CString& labels);
  void DrawKeyCellTwoLines(int dx, int dy, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                           const CString& labels);
  void DrawWideKeyCell(int dx, int dy, int extra, COLORREF fill, COLORREF text, int c, int r,
                       Canvas& dc, const CString& labels);
  void DrawKeyCellFromGrid(int r0, int stride, COLORREF fill, COLORREF text, int c, int r,
                           Canvas& dc, const CString& labels);
  void DrawKeyCellPair(int r0, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                       const CString& labels);
  void DrawKeyCellPairShifted(int r0, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                              const CString& labels);
  void FillKeyAreaBand(Canvas& dc);
  void FillTopRowBand(Canvas& dc);
  void FillMiddleRowsBand(Canvas& dc);
  void FillRow2Band(Canvas& dc);
  void FillBottomRowBand(Canvas& dc);
  void FillBottomRowBandWide(Canvas& dc);
  void FillBottomRowWhite(Canvas& dc);
  void DrawPickedPrefixBar(Canvas& dc, int& unit);

  // Handlers supplied by the pages and the bars. The dispatch and the paint
  // above call them; they are virtual so that a test can stand in for all of
  // them. The bars define theirs in quenda3/composition, the pages in the files of
  // quenda3/pages.
  //   Special keyboard pages: 0 standard keyboard, 1 keypad, 2 stock keypad, 3 radical page.
  virtual void HitTestStandardKeyboard(int& column, int& row, int x, int y);
  virtual void HitTestKeypad(int& column, int& row, int x, int y);
  virtual void HitTestStockKeypad(int& column, int& row, int x, int y);
  virtual void HitTestRadicalCell(int& column, int& row, int x, int y);
  virtual void OnStandardKeyboardButtonDown(unsigned flags, Point point, const uint16_t* layer);
  virtual void OnStandardKeyboardButtonUp(unsigned flags, Point point);
  virtual void OnKeypadButtonDown(unsigned flags, Point point);
  virtual void OnKeypadButtonUp(unsigned flags, Point point);
  virtual void OnStockKeypadButtonDown(unsigned flags, Point point);
  virtual void OnStockKeypadButtonUp(unsigned flags, Point point);
  virtual void OnRadicalPageButtonDown(unsigned flags, Point point);
  virtual void OnRadicalPageButtonUp(unsigned flags, Point point);
  virtual void DoubleRadicalCode();
  virtual void LoadDefaultStockList();
  virtual void DrawStandardKeyboardPage(Canvas& dc);
  virtual void DrawKeypadPage(Canvas& dc);
  virtual void DrawStockKeypadPage(Canvas& dc);
  virtual void DrawRadicalPage(Canvas& dc);
  // The two layers (normal, Fn) of the standard keyboard page: five rows of
  // 17, 17, 16, 17 and 13 virtual keys from the row bases 0, 17, 34, 50, 67.
  static const uint16_t VkLayoutTable[2][80];
  //   Letter pages: 5 PY3, 6 拼2, 7 英2, 8 英1, 9 拼1.
  virtual void StartPinyinTenColumnStroke(unsigned flags, Point point);
  virtual void StartPinyin2Stroke(unsigned flags, Point point);
  virtual void StartEnglish2Stroke(unsigned flags, Point point);
  virtual void StartEnglish1Stroke(unsigned flags, Point point);
  virtual void PickTenColumnLabel(unsigned flags, Point point);
  virtual void PickPinyin2Label(unsigned flags, Point point);
  virtual void PickEnglish2Label(unsigned flags, Point point);
  virtual void TrackPinyinStroke(unsigned flags, Point point);
  virtual void TrackEnglish1Stroke(unsigned flags, Point point);
  virtual void TrackPinyin2Stroke(unsigned flags, Point point);
  virtual void TrackEnglish2Stroke(unsigned flags, Point point);
  virtual void ReleasePinyinLetter(unsigned flags, Point point);
  virtual void ReleaseEnglish2Letter(unsigned flags, Point point);
  virtual void ReleaseEnglish1Letter(unsigned flags, Point point);
  virtual void OnTenColumnButtonUp(unsigned flags, Point point);
  virtual void OnPinyin2ButtonUp();
  virtual void OnEnglish2ButtonUp();
  virtual void DrawPinyinTenColumnPage(Canvas& dc);
  virtual void DrawPinyin2Page(Canvas& dc);
  virtual void DrawEnglish2Page(Canvas& dc);
  virtual void DrawEnglish1Page(Canvas& dc);
  //   Candidate, word, symbol and stock bars.
  virtual void BuildPunctuationSymbolList();
  virtual void BuildMathSymbolList();
  virtual void RebuildSymbolBar();
  virtual void ShowTypedLine();
  virtual void PaintSymbolBar(Canvas& dc);
  virtual void PaintStockBar(Canvas& dc);
  virtual void OnCandidateBarButtonDown(unsigned flags, Point point);
  virtual void OnCandidateBarMouseMove(unsigned flags, Point point);
  virtual void OnCandidateBarButtonUp(unsigned flags, Point point);
  virtual void OnWordBarButtonDown(unsigned flags, Point point);
  virtual void OnWordBarMouseMove(unsigned flags, Point point);
  virtual void OnWordBarButtonUp(unsigned flags, Point point);
  virtual void OnSymbolBarButtonDown(unsigned flags, Point point);
  virtual void OnSymbolBarMouseMove(unsigned flags, Point point);
  virtual void OnSymbolBarButtonUp(unsigned flags, Point point);
  virtual void OnStockBarButtonDown(unsigned flags, Point point);
  virtual void OnStockBarMouseMove(unsigned flags, Point point);
  virtual void OnStockBarButtonUp(unsigned flags, Point point);
  virtual void ExpandPinyin(CString& text);
  virtual void GetTotalItemLength(CStringArray& items, int& length);
  virtual void GetFirstItemLength(CStringArray& items, int& length);

  // ---------------------------------------------------------------------
  // Stroke logic (quenda3/stroke, StrokeMethods.cpp): each method hands the
  // frame's state (StartKey, PendingFinals, FineUnitX, the stroke groups) to
  // the function of the same name in korvane::pinyin, documented in its header.
  //   StrokePath.h
  void AppendTraceSample(int fineX, int fineY);
  void AnalyseStrokePath(const CString& traceX, const CString& traceY, CString& code);
  void AnalyseEnglishStrokePath(const CString& traceX, const CString& traceY, CString& code);
  //   CodeAlphabets.h
  void ToLibraryKey(CString& key, CString& rest);
  void FromLibraryKey(CString& piece);
  void CompactSyllable(CString& syllable);
  void SpellKeyCodeAllLowered(CString& piece);
  int IsConsonantLetter(const CString& letter);
  //   KeyRuns.h
  int IsCodePending(const CString& code);
  void SplitKeyRuns(int& average, CString& code, CStringArray& runs, CUIntArray& lengths);
  void SplitKeyRuns(int& average, int& longest, CString& code, CStringArray& runs,
                    CUIntArray& lengths);
  //   SegmentReduction.h
  void ReduceSegment(CString& segment);
  void ReduceInitialSegment(CString& segment);
  //   SyllableComposer.h, SyllableTables.h
  void ComposeSyllables(CString& syllable);
  void CheckSyllableOther(CString& trial);

  // ---------------------------------------------------------------------
  // Candidate lookup and bars (quenda3/composition, over the free functions
  // of quenda3/lookup). The dictionaries are reached
  // only through ChineseLibraries. A method marked "free" hands its arguments
  // to the function of the same name in korvane::lookup (korvane::bars for
  // the bar items), documented in the header named (LookupMethods.cpp).

  // The Chinese dictionary families that the lookups query: one table of 26
  // lookups per word length 1-5 (ChineseLibraries.h). The quenda3 program
  // points it at the linked libraries, tests at fakes. Null: no library
  // answers, so a syllable gets its common characters and no word is found.
  using ChineseLibrarySet = korvane::ChineseLibrarySet;
  const ChineseLibrarySet* ChineseLibraries = nullptr;
  // The candidates of the syllables and word keys looked up in the current
  // composition (CandidateCache.h); a stroke looks up only what is new.
  lookup::CandidateCache CandidateLookups;
  using SyllableStrings = korvane::SyllableStrings;
  // Pinyin candidate builder (PinyinBuilder.cpp). The page handlers pass
  // StrokeCode, KeyRuns and KeyRunLengths. SyllableCount follows the
  // Composition: the index of its last syllable (0 for one syllable or none).
  void BuildPinyinCandidates(CString& code, CStringArray& runs, CUIntArray& lengths);
  // The marking loop over the key runs of one stroke (runs as SplitKeyRuns
  // gives them, average their average length): rebuilds the
  // MarkedSyllableString and returns the stroke text of the reduced pieces.
  // Nothing when the runs are empty and StartKey is not one letter.
  CString MarkKeyRuns(CStringArray& runs, int average);
  void ReduceMarkedPiece(CString piece, CString& strokeText);  // free, PinyinBuilder.h
  // Adds the stroke text to the Composition.
  void JoinStrokeText(CString strokeText);
  // The rewrite rules, the lowering and the syllable check: fills the twelve
  // syllables, rebuilds the Composition and returns its count of '-'.
  // The rules leave the first `kept` bytes of the Composition alone.
  int CheckComposition(SyllableStrings& syllables, size_t kept = 0);
  // How much of the Composition a stroke left as composed before it, given
  // the length the Composition had before the stroke was joined: the
  // syllables before the one the stroke continues or starts, with their '-'.
  size_t KeptSyllablesLength(size_t composed);

  // Path-to-code rewrite rules: free, PathToCodeRules.h.
  void ApplyPathToCodeRules(CString& composition);

  // Syllable splitting and letter classes: free, SyllableSplitting.h.
  void SplitSyllables(const CString& code, SyllableStrings& syllables);
  void SplitFirstLast(const CString& code, CString& first, CString& last);
  void SplitSingleLetter(const CString& code, CString& first, CString& last);
  bool IsInitialLetter(const CString& letter);
  bool IsFinalCodeLetter(const CString& letter);
  bool IsFinalLetter(const CString& letter);
  bool IsLowerVowel(const CString& letter);
  bool IsNasalLetter(const CString& letter);

  // Candidate gathering and merging (CandidateGathering.cpp): the lookups of
  // every syllable and word length of the checked syllables (h: the count of
  // '-' in the Composition), the merge, the hand-over to the bar, the caption.
  void GatherPinyinCandidates(SyllableStrings& syllables, int h);
  // The best words of the longest lengths, then the first syllable's entries.
  void MergeCandidates(const CStringArray& firstSyllable, CStringArray& merged);
  // Hands the merged entries to the CandidateBar and sets CandidateBarShown
  // (owned by the candidate bar).
  void FillCandidateBar(const CStringArray& entries);

  // Dictionary family query of one word length (1-5) through
  // ChineseLibraries (ChineseLibraries.cpp): appends CandidateRecords.
  void QueryWordLibraries(int wordLength, const CString& firstKey, const CString& lastKey,
                          CStringArray& records);
  // The same into a buffer of records, as the candidate lookups read them.
  void QueryWordLibraries(int wordLength, const CString& firstKey, const CString& lastKey,
                          dictionary::CandidateRecordBuffer& records);

  // Candidate records and sorting: free, CandidateRecords.h.
  void ParseCandidateRecord(const CString& record, CString& code, CString& readings, CString& word,
                            CString& weight, int& tabPosition);
  void SortByWeight(CStringArray& entries);

  // What the two lookups share (LookupSteps.cpp); all but AppendMarkerLetters
  // free, LookupSteps.h.
  using UnpackedRecord = lookup::UnpackedRecord;
  void AppendMarkerLetters(const CString& marked);
  void MakeLibraryKeys(const CString& first, const CString& last, CString& firstKey,
                       CString& lastKey);
  void UnpackRecord(std::string_view record, UnpackedRecord& out,
                    const CString* filterCode = nullptr);
  void SpellFilterCode(CString& code);
  void ExpandWeightLetter(CString& weight);
  void AppendEntry(const UnpackedRecord& record, CStringArray& result);

  // Per-syllable candidates (composition/SyllableLookup.cpp). Both lookups
  // read the records into CandidateLookups.records (KeyRecords.h).
  void LookupSyllableCandidates(const CString& first, const CString& last, CStringArray& result,
                                const CString& syllable, const CString& marked);
  void CommonCharsForInitial(const CString& code,
                             CString& characters);  // free, SyllableCandidates.h

  // Word candidates of 2-5 syllables (composition/WordLookup.cpp).
  void LookupWords(const CString& first, const CString& last, CStringArray& result,
                   const CString& wordCode, const CString& marked, int wordLength);
  // The words of one key that fit its code, sorted: the exact matches and
  // the candidates for a loose match, whose marker letters are checked when
  // they are picked.
  void CollectWordCandidates(const CString& first, const CString& last, const CString& wordCode,
                             int wordLength, lookup::WordCandidateList& words);
  // Appends the exact matches and the loose ones whose marker letters the
  // MarkerLetters of the moment find, and sorts the result by weight; with
  // `replace` they take the place of what result held.
  void PickWordCandidates(const lookup::WordCandidateList& words, CStringArray& result,
                          bool replace = false);
  // The candidates of a syllable and of a word key through CandidateLookups:
  // a key looked up before in this composition is not asked again, but still
  // extends the MarkerLetters as the lookup does. The word list replaces
  // what result held.
  const CStringArray& CachedSyllableCandidates(const CString& first, const CString& last,
                                               const CString& syllable, const CString& marked);
  void CachedWords(const CString& first, const CString& last, CStringArray& result,
                   const CString& wordCode, const CString& marked, int wordLength);

  // Candidate match filters: free, MatchFilters.h.
  int HasForeignLetter(const CString& text, const CString& code);
  int InnerLettersInOrder(const CString& code, const CString& text);
  void CodeLettersInOrder(const CString& text, const CString& code, int& count, int& flag);
  void MarkerLettersInOrder(const CString& text, const CString& markers, int& count, int& flag);

  // Composition editing (CompositionEditing.cpp; ExpandPinyin is declared
  // with the handlers above).
  void BackspaceSyllable(CString& removed);
  void TrimCandidatesAfterEdit();

  // Bars and English lookup. The bar handlers, RebuildSymbolBar,
  // ShowTypedLine, PaintSymbolBar, PaintStockBar, the two symbol-list
  // builders and the two item lengths are the hooks of the Frame section.
  //
  // Lines of every bar are items each followed by one blank; a line is drawn
  // one byte per quarter key cell (the stock bar one byte per sixteenth).

  // The two LorvexEN lookups: [0] ordinal 1 (first letters A-J), [1] ordinal
  // 2 (K-Z). quenda3 points them at the linked exports, tests at liblorvexen
  // or fakes; a null lookup finds no words. The call shape is the
  // EnglishDataLookup of dictionary/DataLookup.h.
  using EnglishLookup = void(const std::string* word, std::vector<const char*>* wordLists);
  EnglishLookup* EnglishLibraries[2] = {nullptr, nullptr};
  // The extent of the data a word list lies in and who is told of a list
  // without its end record; quenda3 points it at the linked libraries' data.
  // Null: only the readers' limits bound the walks.
  const dictionary::ListBounds* EnglishListBounds = nullptr;

  // Candidate bar (CandidateBar.cpp). Line limits: 40 bytes on pages 8 and
  // 9, 44 on the others.
  void PaginateCandidates(const CStringArray& items, CStringArray& lines);
  void PaintCandidateBar(Canvas& dc);
  void DrawCandidateBar(COLORREF background, COLORREF text, Canvas& dc, const CStringArray& lines);
  int CandidateBarPressByte(int fineColumn);
  // The line that the candidate bar shows: CandidateBarLine, or line 0 when
  // that index lies outside the bar; -1 for an empty bar.
  int ShownCandidateLine() const;
  void PreviousCandidateLine();
  void NextCandidateLine();
  // free, BarLines.h:
  CString PickBarItem(int byte, const CStringArray& lines, int line);

  // Phrase continuation (PhraseContinuation.cpp). With no syllable list
  // holding an entry, a pick completes the composition by the syllable count
  // alone (two bytes per syllable).
  bool IsPhraseComplete(const CStringArray& bar, const CString& picked);
  void ContinuePhrase(const CStringArray& parts);
  // free, PhraseContinuation.h:
  void MergePickedParts(const CStringArray& parts, CString& text, int& length, int& count);
  void CollectCandidateWords(const CStringArray& entries, CStringArray& items);

  // Word, symbol and stock bars (ItemBars.cpp). Line limits: 40 bytes on
  // pages 8 and 9, 132 on page 2, 44 on the others. ItemBarLine is shared by
  // the three bars; each reads it clamped to its own lines (ItemLineOf).
  void PaginateSymbols(const CStringArray& items, CStringArray& lines);
  int ItemLineOf(const CStringArray& bar) const;
  void PaintWordBar(Canvas& dc);
  void DrawWordBar(COLORREF background, COLORREF text, Canvas& dc, const CStringArray& lines);
  void DrawSymbolBar(COLORREF background, COLORREF text, Canvas& dc, const CStringArray& lines);
  void DrawStockBar(COLORREF background, COLORREF text, Canvas& dc, const CStringArray& lines);
  int WordBarPressByte(int fineColumn);
  int SymbolBarPressByte(int fineColumn);
  int StockBarPressByte(int fineColumn);
  void PreviousWordLine();
  void NextWordLine();
  void PreviousSymbolLine();
  void NextSymbolLine();
  // The symbol-bar item under a byte: a symbol that holds a blank ("〈 〉")
  // is picked whole; anything else as PickBarItem finds it.
  CString PickSymbolBarItem(int byte, const CStringArray& lines, int line);
  // A release on an item bar's row: a drag flips lines; a tap gives the
  // item under the press byte (whole symbols when wholeSymbols), or nothing,
  // and then turns the page when the bar has several lines and the press
  // found lines (armed).
  CString ReleaseOnItemBar(const CStringArray& bar, int pressByte, int armed, bool wholeSymbols,
                           void (CMainFrame::*previous)(), void (CMainFrame::*next)());

  // What the bars share (BarLines.cpp). DrawBarCharacters draws text one
  // character at a time, byte i at x = i * scale / divisor: a character that
  // starts at byte i goes on 0x800080 when i <= pressByte <= i + 1 (i + 2 for
  // a two-byte character when wideReach), else on background.
  void DrawBarCharacters(Canvas& dc, const CString& text, int y, int scale, int divisor,
                         int pressByte, bool wideReach, COLORREF background);
  // The font of the bars: "Courier New", CellHeight - 4 high, width wide.
  Font BarFont(int width) const;
  // After a release on a bar: a Shift latch set by a tap (no pointer move
  // since the last release) ends, unless the key of this release was Shift.
  void EndShiftLatchAfterBarRelease();
  // The return to page 8 or 9 after a pick, at the stored window geometry.
  void ReturnToLetterPage(int page);

  // English stroke lookup and ranking (EnglishLookup.cpp).
  void LookupEnglish(CString* code, CStringArray* runs, CUIntArray* runLengths);
  // The LorvexEN lookup of `ordinal` (1 or 2) through the word-list reader.
  void QueryEnglishLibrary(int ordinal, CString* code, CStringArray* words);
  void RankEnglish(CString* code, CStringArray* words);
  // free, EnglishLookup.h:
  int HasMissingChar(CString* word, CString* letters);
  void MatchInOrder(CString* word, CString* sure, int* matched, int* all);

  // ---------------------------------------------------------------------
  // Keyboard pages (quenda3/pages).

  // The keypad (Keypad.cpp), the stock keypad (StockKeypad.cpp, with the
  // built-in stock list in StockList.cpp) and the radical page
  // (RadicalPage.cpp) define their handlers of the Frame section above;
  // KeypadMenu.cpp holds what they share.
  // Their page switches are those of the page menus (SwitchPageFromMenu).
  // The keypads' page menu: a stroke from "SP " released on (column, row)
  // opens the page of that menu cell; false when the cell is no menu cell.
  bool OpenKeypadMenuPage(int column, int row);
  // The keys of a keypad, `labels` row by row: grey and white by turns, the
  // outer columns dark, the key under the pointer marked.
  void PaintKeypadKeys(Canvas& dc, int columns, int rows, const CString& labels);
  // The seven menu cells over the keys, the one under the pointer marked.
  void PaintKeypadPageMenu(Canvas& dc);

  // Ctrl+Alt+Del on the keyboards starts the system monitor
  // (SystemMonitor.cpp): KORVANE_SYSTEM_MONITOR, else an installed monitor,
  // else a terminal running top.
  void StartSystemMonitor();

  // Standard keyboard page (StandardKeyboard.cpp, StandardKeyboardPaint.cpp;
  // its hit-test, press, release and painter are the hooks above).
  // VirtualKeyText: the text a key adds to the composed line, one blank for a
  // key without a character; Backspace and Esc edit the Composition.
  void VirtualKeyText(uint16_t key, CString& text);
  // The Composition, without control bytes and with a blank after it, as the
  // typed line of the sixth row.
  void ShowComposedLine();
  // A release on a cell of a page menu (and any page key of the pads): the
  // page, its extra state (the return flags of 英1 and 拼1 and their symbol
  // bar, the keypad's navigation face, the stock bar's first line), the
  // cells of the new page and the window at its home position.
  void SwitchPageFromMenu(int page);
  // The eleven-column board of pages 拼2 and 英2. Painting
  // (ElevenColumnPaint.cpp): the keys, resting finals labels and pop-ups, and
  // the finals overlay of a held letter stroke.
  void PaintPinyin2Keys(Canvas& dc);
  void PaintEnglish2Keys(Canvas& dc);
  void PaintPinyin2Finals(Canvas& dc);
  void PaintEnglish2Finals(Canvas& dc);
  // Key actions at button up (ElevenColumnKeys.cpp); pinyin selects page
  // 拼2's differences from page 英2. The steps return whether a key fired.
  void ElevenColumnButtonUp(bool pinyin);
  bool ElevenColumnModifierKey();
  bool ElevenColumnPageMenu(bool pinyin);
  bool ElevenColumnKeyRow(bool pinyin, int& fired);

  // The ten-column board of pages PY3, 英1 and 拼1 (TenColumnBoard.h). Its
  // row painters (TenColumnPaint.cpp) draw about the anchor column clamped
  // to 2..6 (英1's rows 0-1 about the anchor as it is) and change no state.
  void PaintEnglish1Finals(Canvas& dc);
  void PaintEnglish1Layout(Canvas& dc);
  void PaintVowelLabels(Canvas& dc);
  void PaintLetterRows(Canvas& dc, int columnBias);
  void PaintSymbolRows(Canvas& dc);
  void PaintTopRow(Canvas& dc);
  void PaintBottomRow(Canvas& dc);
  // The label of a press on the floating keys of rows 0-1 (TenColumnStroke.cpp).
  void PickSpecialKeyLabel(unsigned flags, Point point);
  // The release (TenColumnKeys.cpp): the key named by PressedLabel and the
  // release cell acts; else a Ctrl stroke or a Backspace gesture; true when
  // one fired.
  bool TenColumnKeyAction();
  bool TenColumnStrokeAction();

  // What the key actions of every letter board share (TenColumnKeys.cpp).
  // SendLatchedKey: the send rule: CurrentKey := key, then Ctrl+key while
  // the Ctrl latch is set (clearing it), else Alt+key (clearing that
  // latch), else a tap with shift.
  void SendLatchedKey(uint16_t key, int shift);
  // A page switch of a key action: SetPage, the symbol bar of 拼1 and 英1,
  // the cells, and the window back at its home position. A switch's own
  // member writes come before it.
  void SwitchLetterBoardPage(int page);
  // The end of every release: the key history and the latches. Shift and
  // Ctrl latch (unless that key is physically down: then nothing after the
  // newest history entry happens), Alt latches, Fn ends unless the key was
  // Fn, Shift ends unless the key was Shift or the release is on row 0 of a
  // shown bar (onShownBar), Caps Lock is read again, the history moves on.
  void EndLetterBoardRelease(bool onShownBar);

  // ---------------------------------------------------------------------
  // The platform.
  KeyOutput& Keys;
  WindowHost& Host;
  Launcher& Programs;
};

}  // namespace korvane
