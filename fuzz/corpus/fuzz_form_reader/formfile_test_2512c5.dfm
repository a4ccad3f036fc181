object Form1: TSampleForm
  Caption = 'Main'
  object First: TSample
    Count = 3
    Width = 120
    Color = clTestRed
    Big = 5000000000
    Kind = skSecond
    Enabled = False
    Options = [soItalic, soWide]
    Ratio = 2.5
    Caption = 'It''s'#13#10'caf'#195#169
    Buddy = Second
    Header.Text = 'Head'
    Header.Font.Color = 16711680
    Header.Font.Style = [soBold]
    Items = <
      item
        Caption = 'one'
        Link = Second
      end
      item
        Weight = 0.25
      end>
    Lines.Strings = (
      'alpha'
      ''
      'gamma')
    OnClick = SampleClick
    Data = {
      00FF10}
    Extras = (
      1
      -2)
  end
  object Second: TSample
    Color = clTestSystem
    Options = []
    Caption =
      'This caption is long enough that the writer splits it into more ' +
      'than one line of text'
    Buddy = Form1
    Items = <>
  end
end
