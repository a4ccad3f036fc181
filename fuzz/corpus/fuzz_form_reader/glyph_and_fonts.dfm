object Form: TForm
  Font.Name = 'Sans'
  Font.Height = -13
  Font.Style = [fsBold, fsUnderline]
  object Btn: TKxButton
    Caption = '&Go'
    Font.Color = clRed
    Glyph.Data = {
      3A000000424D3A0000000000000036000000280000000100000001000000010018000000000004000000120B0000120B0000000000000000000000FF0000}
  end
  object Pie: TKxPie
    Values = <
      item
        Value = 2.500000000000000000
        Caption = 'a'
      end
      item
        Value = -1.000000000000000000
        Caption = 'negative'
      end>
  end
end
